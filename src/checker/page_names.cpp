#include "checker/page_names.h"

#include <algorithm>
#include <cstdint>
#include <utility>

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

namespace {

bool same_file_name(std::string_view a, std::string_view b, std::string_view separators) {
  const NormalPath first = normalize_path(a, separators);
  const NormalPath second = normalize_path(b, separators);
  return first.path == second.path && first.climbs == second.climbs;
}

}  // namespace

void note_pages(SourcePaths sources, FileSystem& disk, RunPages& pages,
                std::vector<Finding>& findings) {
  const std::string_view separators = disk.path_rules().separators;
  std::vector<std::pair<std::uint64_t, std::size_t>> hashes;  // of each page, by source
  for (std::size_t i = 0; i < sources.count; ++i) {
    if (const std::optional<std::string> page = page_of(sources.paths[i], separators)) {
      pages.add(*page);
      hashes.emplace_back(RunPages::hash_of(*page), i);
    }
  }
  pages.sort();
  // Sources with one page stand side by side once sorted; each later one is told which source
  // made the page first.
  std::sort(hashes.begin(), hashes.end());
  std::size_t first = 0;
  for (std::size_t at = 1; at < hashes.size(); ++at) {
    if (hashes[at].first != hashes[first].first) {
      first = at;
      continue;
    }
    const std::string_view earlier = sources.paths[hashes[first].second];
    const std::string_view later = sources.paths[hashes[at].second];
    const std::optional<std::string> page = page_of(later, separators);
    // The same source named twice makes the same page twice, which is no harm; a source that
    // is not there makes no page.
    if (page != page_of(earlier, separators) || same_file_name(earlier, later, separators) ||
        disk.kind_of_path(std::string(earlier), true) != PathKind::file ||
        disk.kind_of_path(std::string(later), true) != PathKind::file) {
      continue;
    }
    findings.push_back(file_finding(Check::same_page, later,
                                    "makes the same page as " + std::string(earlier) + ": " +
                                        *page + " holds only the later one"));
  }
}

}  // namespace vuq
