/*
 * Expands the exclude and import directives, which both put text on the conversion's page
 * unchanged and report their outcome through conversion.tell.
 */
#include "directives/verbatim.h"

#include <memory>
#include <string>

#include "io/line_reader.h"

namespace vuq {

void expand_exclude(const DirectiveLine& line, Conversion& conversion) {
  if (line.argument.empty()) {
    conversion.tell(OutcomeKind::exclude_empty, line.argument, line, line.argument);
    return;
  }
  conversion.page.write_line(line.argument);
  // The excluded note is given only when the page write succeeded, so a failed write leaves no
  // success message.
  if (!conversion.page.failed()) {
    conversion.tell(OutcomeKind::excluded, line.argument, line, line.argument);
  }
}

void expand_import(const DirectiveLine& line, Conversion& conversion) {
  const std::string_view name = line.argument;
  const auto tell = [&](OutcomeKind kind) { conversion.tell(kind, name, line, name); };
  if (name.empty()) {
    tell(OutcomeKind::import_name_missing);
    return;
  }
  // A null file from conversion.files is reported as not found.
  std::unique_ptr<ReadableFile> imported = conversion.files.open_for_reading(std::string(name));
  if (!imported) {
    tell(OutcomeKind::import_not_found);
    return;
  }
  // The opened file is checked against the page and the console, so an import never copies the
  // file being written or reads the console.
  switch (conversion.kind_of(imported->info())) {
    case FilesNotToRead::Kind::page:
      tell(OutcomeKind::import_is_page);
      return;
    case FilesNotToRead::Kind::console:
      tell(OutcomeKind::import_is_console);
      return;
    case FilesNotToRead::Kind::none:
      break;
  }
  PageWriter& page = conversion.page;
  // Returning false once the page has failed stops the reading with ReadOutcome::stopped, which
  // reports nothing further here.
  const ReadOutcome outcome = read_lines(*imported, [&](const SourceLine& imported_line) {
    page.copy_line(imported_line);
    return !page.failed();
  });
  switch (outcome) {
    case ReadOutcome::ended:
      tell(OutcomeKind::imported);
      break;
    case ReadOutcome::failed:
      tell(OutcomeKind::import_read_failed);
      break;
    case ReadOutcome::too_long:
      tell(OutcomeKind::import_line_too_long);
      break;
    case ReadOutcome::stopped:
      break;
  }
}

}  // namespace vuq
