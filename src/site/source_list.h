#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"

namespace vuq {

// Whether an exclude pattern of the site file covers the path: the pattern's names match the
// path's first names one for one, so that a folder covers everything in it. "*" in a pattern's
// name stands for any run of characters within one name. Both use "/" between names.
bool is_excluded(std::string_view path, const std::vector<std::string>& patterns);

// The sources of the site in the working folder: every file whose name ends in ".txt", in any
// folder below, except in the output folder and in a folder whose name begins with a dot, and
// except what `excludes` covers. A link to a file counts as that file; a link to a folder is not
// followed, so that no folder is visited twice or without end. In byte order of their paths
// ("/" between names), the order in which they are converted: a page that imports a page made
// before it then gets the same page in every build.
std::vector<std::string> find_sources(FileSystem& files, const std::vector<std::string>& excludes);

}  // namespace vuq
