#include "checker/page_names.h"

#include "converter/output_placement.h"
#include "io/path_parts.h"

namespace vuq {

std::optional<std::string> page_of(std::string_view source_path, std::string_view separators) {
  const std::string path = output_path_for(source_path);
  const std::string_view below = std::string_view(path).substr(output_directory.size());
  // "./a.txt" and "a.txt" make one page.
  const NormalPath normal = normalize_path(below, separators);
  if (normal.climbs > 0) return std::nullopt;
  return joined_path(kOutputDirectoryName, normal.path);
}

bool is_absolute(std::string_view path, const PathRules& rules) {
  return (!path.empty() && (path.front() == '/' || path.front() == '\\')) ||
         (rules.device_names && path.size() >= 2 && path[1] == ':');
}

}  // namespace vuq
