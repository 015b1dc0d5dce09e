#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vuq {

// Paths as the programs take them apart: every splitting, normalising, joining and comparing of
// a name without its case is done here, with the separators of the system the files are on
// (PathRules::separators), so that each program reads a name as the system does.

// Calls on_part with each component of a path, in order, empty ones included: "a//b/" gives
// "a", "", "b" and "". Any byte of `separators` separates components.
template <typename OnPart>
void for_each_path_part(std::string_view path, std::string_view separators, OnPart&& on_part) {
  for (std::size_t start = 0; start <= path.size();) {
    // One separator is one search; find_first_of would search the separators for every byte.
    std::size_t end = separators.size() == 1 ? path.find(separators.front(), start)
                                             : path.find_first_of(separators, start);
    if (end == std::string_view::npos) end = path.size();
    on_part(path.substr(start, end - start));
    start = end + 1;
  }
}

// A path with its "." and empty components dropped and each ".." applied to the component
// before it, joined by "/". The one rule for a ".." above the start: it is never dropped, but
// counted in `climbs`, and each caller says what it means (the converter refuses the page, a
// link checker names a file outside the site).
struct NormalPath {
  std::string path;        // "" for the start itself
  std::size_t climbs = 0;  // the ".." that went above the start
};
NormalPath normalize_path(std::string_view path, std::string_view separators);

// A path below a folder, as a name the file system then takes without a ".." of its own: one
// without ".." comes back unchanged, one with it normalized; none when a ".." climbs above the
// folder.
std::optional<std::string> without_parent_steps(std::string_view relative_path,
                                                std::string_view separators);

// `path` with `folder` before it: "a/" and "b" give "a/b"; an empty folder gives the path alone.
std::string joined_path(std::string_view folder, std::string_view path);

// Letters A to Z as a to z; every other byte as it is, so UTF-8 stays intact.
constexpr char ascii_lower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}
// The same bytes but for the case of the letters A to Z, as Windows and macOS compare names.
bool same_ignoring_case(std::string_view a, std::string_view b);

}  // namespace vuq
