#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/file_system.h"

namespace vuq {

// The page a source makes, from the site folder with "/" between folders: "HTML/trips/a.html";
// none when the converter would place it nowhere. Only the system's own separators separate
// folders: on Linux a backslash is part of a name.
std::optional<std::string> page_of(std::string_view source_path, std::string_view separators);

// Whether a path names a file from the root: a leading separator, or, only where names can hold
// no ':', a drive letter ("C:").
bool is_absolute(std::string_view path, const PathRules& rules);

}  // namespace vuq
