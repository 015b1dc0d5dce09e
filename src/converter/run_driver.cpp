#include "converter/run_driver.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "converter/directive_table.h"
#include "converter/output_placement.h"
#include "directives/line_loop.h"
#include "io/page_writer.h"
#include "io/standard_output.h"
#include "platform/platform.h"

namespace vuq {
namespace {

void tell(OutcomeKind kind, std::string_view subject, std::string_view source_path,
          Report& report) {
  report.tell({kind, subject, {source_path}});
}

void report_out_of_memory(std::string_view source_path, Report& report) {
  tell(OutcomeKind::out_of_memory, source_path, source_path, report);
}

// A process that cannot allocate this much as the run starts is so short of memory that its
// runtime could not set aside the room in which a failed allocation is thrown.
constexpr std::size_t kLeastFreeMemory = std::size_t{64} * 1024;

}  // namespace

bool has_memory_to_start() {
  // malloc, not new: even the nothrow new throws inside the runtime. The pointer is volatile so
  // that the compiler cannot drop the pair of calls as unused.
  void* volatile probe = std::malloc(kLeastFreeMemory);
  std::free(probe);
  return probe != nullptr;
}

void convert_source(std::string_view source_path, FileSystem& files,
                    const FilesNotToRead& not_to_read, Report& report, LineWatcher* watcher) {
  tell(OutcomeKind::converting, source_path, source_path, report);
  std::unique_ptr<ReadableFile> source = files.open_for_reading(std::string(source_path));
  if (!source) {
    tell(OutcomeKind::source_not_found, source_path, source_path, report);
    return;
  }
  // Its lines name directives, so converting it would write more of them into itself.
  if (not_to_read.counts_as_console(source->info())) {
    tell(OutcomeKind::source_is_console, source_path, source_path, report);
    return;
  }
  std::optional<OpenedPage> output =
      open_output_file(source_path, source->info().identity, not_to_read, files, report);
  if (!output) return;

  PageWriter page(*output->file);
  // Once closed, the page is a file like any other, which a later source may name.
  Conversion conversion{page, report, files, not_to_read, output->file->info().identity};
  conversion.source_path = source_path;
  conversion.watcher = watcher;
  try {
    const ReadOutcome outcome = convert_lines(*source, directive_table(), conversion);
    if (outcome == ReadOutcome::failed) {
      report.tell({OutcomeKind::source_read_failed,
                   source_path,
                   {source_path, conversion.line_number + 1}});
    }
    if (outcome == ReadOutcome::too_long) {
      report.tell({OutcomeKind::source_line_too_long,
                   source_path,
                   {source_path, conversion.line_number, 1}});
    }
  } catch (const std::bad_alloc&) {
    // The memory of the failed line is free again once the loop has unwound, so the page is
    // closed as any other and the next source can go on.
    report_out_of_memory(source_path, report);
  }
  // A failed write is reported before the rule line, a failure that shows only on closing after
  // it; a page is reported once.
  const auto report_failed_page = [&] {
    tell(OutcomeKind::page_write_failed, output->path, source_path, report);
  };
  const bool written = !page.failed();
  if (!written) report_failed_page();
  tell(OutcomeKind::source_done, source_path, source_path, report);
  const bool closed = output->file->close();  // the page before the source
  if (written && !closed) report_failed_page();
}

void convert_sources(SourcePaths sources, FileSystem& files, const FilesNotToRead& not_to_read,
                     Report& report) {
  report.begin_run();
  const bool has_memory = has_memory_to_start();
  for (std::size_t i = 0; i < sources.count; ++i) {
    const std::string_view source_path = sources.paths[i];
    if (!has_memory) {
      tell(OutcomeKind::converting, source_path, source_path, report);
      report_out_of_memory(source_path, report);
      continue;
    }
    try {
      convert_source(source_path, files, not_to_read, report);
    } catch (const std::bad_alloc&) {
      // Out of memory before the source's lines were read (its name, its page's path, a file):
      // whatever it had open is closed by now.
      report_out_of_memory(source_path, report);
    }
  }
  report.end_run();
}

void note_standard_files(FileSystem& files, FilesNotToRead& not_to_read) {
  // Whatever kind of file the console is, a source or an import could name it: its report
  // would end up in a page, and a pipe that the program itself holds open would never end.
  for (StandardFile console : {StandardFile::output, StandardFile::error}) {
    std::optional<FileInfo> console_file = files.standard_file_info(console);
    if (console_file && console_file->identity_known) {
      not_to_read.add_console(console_file->identity);
    }
  }
  std::optional<FileInfo> standard_input = files.standard_file_info(StandardFile::input);
  if (standard_input && standard_input->identity_known) {
    not_to_read.set_standard_input(standard_input->identity);
  }
}

int run(int argc, const char* const* argv) {
  platform::prepare_process();
  StandardOutput console;
  Report report(console);
  SystemFileSystem files;
  FilesNotToRead not_to_read;
  note_standard_files(files, not_to_read);
  convert_sources({argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0}, files, not_to_read,
                  report);
  return 0;
}

}  // namespace vuq
