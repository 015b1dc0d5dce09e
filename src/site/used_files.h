#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace vuq {

// The whole of a file; none where it cannot be opened or read to its end.
std::optional<std::string> read_whole_file(FileSystem& files, const std::string& name);

// A local file that a page or a style sheet names and that is not there.
struct MissingFile {
  std::string user;  // the page or style sheet that names it, from the site folder
  std::string path;  // from the site folder
};

// The local files that written pages use, each named from the site folder with "/" between
// folders, in byte order, none twice.
struct UsedFiles {
  std::vector<std::string> present;
  std::vector<MissingFile> missing;
};

// Reads each page (named from the site folder: "HTML/trips/alps.html") for the URLs of its
// links, pictures, scripts and style sheets (href, src, srcset, poster, an object's data), and
// each style sheet it uses, and the sheets those import, for their url() and @import targets.
// A relative URL is resolved from the folder of the file that names it, a root-relative one
// ("/img/a.png") from the site folder; a URL of another host, a fragment alone or one that
// leads out of the site folder names nothing to take along. A URL of a folder names its
// index.html, where there is one. The pages themselves are among the present files.
UsedFiles find_used_files(FileSystem& files, const std::vector<std::string>& pages);

}  // namespace vuq
