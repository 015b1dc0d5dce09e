#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "directives/files_not_to_read.h"
#include "directives/report.h"
#include "io/file_system.h"

namespace vuq {

// The folder that receives the pages, below the working directory, and the prefix of every
// output path; its double slash stays in the paths the program prints.
inline constexpr std::string_view kOutputDirectoryName = "HTML";
inline constexpr std::string_view output_directory = "HTML//";
static_assert(output_directory.substr(0, kOutputDirectoryName.size()) == kOutputDirectoryName);

// output_directory + the source path less everything from its last "." + ".html". A path with
// no "." keeps all of it as its stem. Separators pass through unchanged.
std::string output_path_for(std::string_view source_path);

struct OpenedPage {
  std::string path;  // as the program prints it
  std::unique_ptr<WritableFile> file;
};

// Opens the page of an opened source. When the first attempt fails, the output directory is made
// and the page tried once more. A page that leads out of the output directory (by a ".." or
// through a link to a folder elsewhere), or on Windows names a device or holds a ':', is refused
// before anything is opened; a page that is a link, is no regular file (a device, a pipe), or is
// the console or the source itself is refused and closed unwritten. The page is emptied only
// once it has passed all of these. On failure the error is reported and counted and no page is
// returned.
std::optional<OpenedPage> open_output_file(std::string_view source_path, const FileIdentity& source,
                                           const FilesNotToRead& not_to_read, FileSystem& files,
                                           Report& report);

}  // namespace vuq
