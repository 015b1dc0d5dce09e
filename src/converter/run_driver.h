#pragma once

#include <cstddef>
#include <string_view>

#include "directives/conversion.h"
#include "directives/files_not_to_read.h"
#include "directives/report.h"
#include "io/file_system.h"

namespace vuq {

// The source paths of a run, as the command line holds them.
struct SourcePaths {
  const char* const* paths;
  std::size_t count;
};

// False when the process is so short of memory that its runtime could not set aside the room in
// which a failed allocation is thrown: any work could then end the process, so none is started.
bool has_memory_to_start();

// Converts one source as the run does, from its "Converting File" line to its rule line: opens
// it, places and opens its page, converts its lines and closes both, telling the report every
// outcome. A watcher, where one is given, is told of each line as it is converted. Out of memory
// while its lines are converted is an outcome of the source; before that it is thrown.
void convert_source(std::string_view source_path, FileSystem& files,
                    const FilesNotToRead& not_to_read, Report& report,
                    LineWatcher* watcher = nullptr);

// Converts the named sources in order, between the start lines and the summary line. A source
// or an import that is one of the consoles is refused.
void convert_sources(SourcePaths sources, FileSystem& files, const FilesNotToRead& not_to_read,
                     Report& report);

// Notes this process's standard output and error as the consoles, and its standard input as the
// one terminal that may be read.
void note_standard_files(FileSystem& files, FilesNotToRead& not_to_read);

// The whole run for a command line, reported on standard output; the exit status is 0 whatever
// was reported.
int run(int argc, const char* const* argv);

}  // namespace vuq
