#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "directives/conversion.h"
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

// True when the ".." components of a path taken below a directory climb above that directory,
// judged on the text alone; any of `separators` separates components.
bool climbs_out(std::string_view relative_path, std::string_view separators);

struct OpenedPage {
  std::string path;
  std::unique_ptr<WritableFile> file;
};

// Opens the page of an opened source. When the first attempt fails, the output directory is made
// and the page tried once more. A page that leads out of the output directory is refused before
// anything is opened, and the page is emptied only once it is known not to be the source itself.
// On failure the error is reported and counted and no page is returned.
std::optional<OpenedPage> open_output_file(std::string_view source_path, const FileIdentity& source,
                                           FileSystem& files, Report& report);

}  // namespace vuq
