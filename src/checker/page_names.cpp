#include "checker/page_names.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "converter/output_placement.h"
#include "directives/report.h"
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

Finding placement_finding(std::string_view source_path, const KeptOutcome& refusal,
                          FileSystem& disk) {
  const std::optional<std::string> page = page_of(source_path, disk.path_rules().separators);
  // A source named by an absolute path has no folder below HTML/ worth making.
  if (refusal.kind == OutcomeKind::page_not_opened && page &&
      !is_absolute(source_path, disk.path_rules())) {
    const std::string folder = page->substr(0, page->rfind('/'));
    if (folder != kOutputDirectoryName && disk.kind_of_path(folder, true) == PathKind::missing) {
      Finding finding = file_finding(Check::missing_folder, source_path,
                                     "the folder " + folder + " of its page is not there");
      std::string command = "mkdir -p " + folder;
      if (disk.path_rules().device_names) {
        command = "mkdir " + folder;
        std::replace(command.begin(), command.end(), '/', '\\');
      }
      finding.notes.push_back("make it with: " + command);
      return finding;
    }
  }
  Finding finding = file_finding(
      Check::page_refused, source_path,
      "the converter will not write its page: \"" + message_text(refusal.told()) + "\"");
  const std::string output(kOutputDirectoryName);
  if (disk.kind_of_path(output, false) == PathKind::link &&
      disk.kind_of_path(output, true) == PathKind::missing) {
    finding.notes.push_back(output + " is a link that leads nowhere");
  }
  return finding;
}

}  // namespace vuq
