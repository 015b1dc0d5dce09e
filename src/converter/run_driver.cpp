#include "converter/run_driver.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "converter/directive_table.h"
#include "converter/output_placement.h"
#include "directives/line_loop.h"
#include "io/file.h"
#include "io/page_writer.h"
#include "platform/platform.h"

namespace vuq {
namespace {

constexpr std::string_view kRuleLine = "-------------------------------------";

void convert_source(std::string_view source_path, FileSystem& files, FilesNotToRead& not_to_read,
                    ConsoleReport& report) {
  report.line({"Converting File ", source_path});
  std::unique_ptr<ReadableFile> source = files.open_for_reading(std::string(source_path));
  if (!source) {
    report.error_message("ERROR: " + std::string(source_path) + " NOT FOUND\n");
    return;
  }
  const FileIdentity& source_identity = source->info().identity;
  // Its lines name directives, so converting it would write more of them into itself.
  if (not_to_read.kind_of(source_identity) == FilesNotToRead::Kind::console) {
    report.error_line({"ERROR: SOURCE FILE ", source_path, " IS THE CONSOLE OUTPUT"});
    return;
  }
  std::optional<OpenedPage> output = open_output_file(source_path, source_identity, files, report);
  if (!output) return;

  PageWriter page(*output->file);
  not_to_read.set_page(output->file->info().identity);
  Conversion conversion{page, report, files, not_to_read};
  try {
    if (convert_lines(*source, directive_table(), conversion) == ReadOutcome::failed) {
      report.error_line({kReadFailure, source_path});
    }
  } catch (const std::bad_alloc&) {
    // The memory of the failed line is free again once the loop has unwound, so the report
    // and the next source can go on.
    report.error_line({"ERROR: OUT OF MEMORY IN ", source_path});
  }
  const bool written = !page.failed();
  if (!written) report.error_line({"ERROR: FAILED IN WRITING ", output->path});
  report.line(kRuleLine);
  page.close();  // the page before the source
  if (written && page.failed()) report.error_line({"ERROR: FAILED IN WRITING ", output->path});
}

}  // namespace

void convert_sources(SourcePaths sources, FileSystem& files, FilesNotToRead& consoles,
                     ConsoleReport& report) {
  report.line("");
  report.line("VUQ TO HTML CONVERTER STARTED");
  report.line(kRuleLine);
  for (std::size_t i = 0; i < sources.count; ++i) {
    convert_source(sources.paths[i], files, consoles, report);
  }
  report.line({"WARNINGS : ", std::to_string(report.warning_count()),
               "   ERRORS: ", std::to_string(report.error_count())});
  report.line("");
}

int run(int argc, const char* const* argv) {
  platform::prepare_standard_descriptors();
  StandardOutput console;
  ConsoleReport report(console);
  SystemFileSystem files;
  FilesNotToRead consoles;
  // A console that is an ordinary file could be named as a source or an import.
  std::optional<FileInfo> console_file = platform::file_info(platform::kStandardOutput);
  if (console_file && console_file->is_regular) consoles.add_console(console_file->identity);
  convert_sources({argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0}, files, consoles,
                  report);
  return 0;
}

}  // namespace vuq
