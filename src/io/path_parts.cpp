/*
 * Normalizes, checks, joins and compares names, all built on for_each_path_part. normalize_path
 * keeps a stack of components, and without_parent_steps pays for it only when a ".." appears.
 * Joined names always use "/".
 */
#include "io/path_parts.h"

#include <vector>

namespace vuq {

NormalPath normalize_path(std::string_view path, std::string_view separators) {
  std::vector<std::string_view> kept;
  NormalPath normal;
  for_each_path_part(path, separators, [&](std::string_view part) {
    if (part == "..") {
      // A ".." with nothing left to undo is counted as a climb: "../a/../../b" gives path "b" with
      // climbs 2.
      if (kept.empty()) {
        ++normal.climbs;
      } else {
        kept.pop_back();
      }
    } else if (!part.empty() && part != ".") {
      kept.push_back(part);
    }
  });
  for (std::string_view part : kept) {
    if (!normal.path.empty()) normal.path.push_back('/');
    normal.path.append(part);
  }
  return normal;
}

std::optional<std::string> without_parent_steps(std::string_view relative_path,
                                                std::string_view separators) {
  bool has_parent_step = false;
  for_each_path_part(relative_path, separators, [&](std::string_view part) {
    has_parent_step = has_parent_step || part == "..";
  });
  // Returned as given, so empty and "." parts and the original separators stay in it.
  if (!has_parent_step) return std::string(relative_path);
  NormalPath normal = normalize_path(relative_path, separators);
  if (normal.climbs > 0) return std::nullopt;
  return std::move(normal.path);
}

std::string joined_path(std::string_view folder, std::string_view path) {
  std::string joined(folder);
  // A folder "a" and a path "b" give "a/b"; a folder already ending in "/" gets no second one.
  if (!joined.empty() && joined.back() != '/') joined.push_back('/');
  joined.append(path);
  return joined;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  // The bytes are compared one for one, so names of different lengths never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace vuq
