#include "directives/verbatim.h"

#include <memory>
#include <string>

#include "io/line_reader.h"

namespace vuq {

void expand_exclude(const DirectiveLine& line, Conversion& conversion) {
  if (line.argument.empty()) {
    conversion.report.line("VUQ_Exclude is empty");
    return;
  }
  conversion.page.write_line(line.argument);
  if (!conversion.page.failed()) conversion.report.line({"VUQ_Exclude: ", line.argument});
}

void expand_import(const DirectiveLine& line, Conversion& conversion) {
  Report& report = conversion.report;
  if (line.argument.empty()) {
    report.error("ERROR: Filename parameter required in VUQ_Import");
    return;
  }
  const std::string name(line.argument);
  std::unique_ptr<ReadableFile> imported = conversion.files.open_for_reading(name);
  if (!imported) {
    report.error({"ERROR: File ", name, " not found"});
    return;
  }
  switch (conversion.kind_of(imported->info())) {
    case FilesNotToRead::Kind::page:
      report.error({"ERROR: File ", name, " is the output file"});
      return;
    case FilesNotToRead::Kind::console:
      report.error({"ERROR: File ", name, " is the console output"});
      return;
    case FilesNotToRead::Kind::none:
      break;
  }
  PageWriter& page = conversion.page;
  const ReadOutcome outcome = read_lines(*imported, [&](const SourceLine& imported_line) {
    page.copy_line(imported_line);
    return !page.failed();
  });
  switch (outcome) {
    case ReadOutcome::ended:
      report.line({"VUQ_Import: ", name, " Imported "});
      break;
    case ReadOutcome::failed:
      report.error({kReadFailure, name});
      break;
    case ReadOutcome::too_long:
      report.error({kLineTooLong, name});
      break;
    case ReadOutcome::stopped:
      break;
  }
}

}  // namespace vuq
