#include "checker/page_names.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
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

// Whether two names open one file: where letter case does not count, "About.txt" and
// "about.txt" do.
bool same_file(FileSystem& disk, std::string_view a, std::string_view b) {
  const std::unique_ptr<ReadableFile> first = disk.open_for_reading(std::string(a));
  const std::unique_ptr<ReadableFile> second = disk.open_for_reading(std::string(b));
  return first && second && first->info().identity_known && second->info().identity_known &&
         first->info().identity == second->info().identity;
}

std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
  return lower;
}

// A source and the page it makes.
struct SourcePage {
  std::uint64_t key;  // the hash of the page's name in lower case
  std::size_t source;
  std::string page;
};

Finding same_page_finding(std::string_view later, const SourcePage& page, std::string_view earlier,
                          const SourcePage& earlier_page) {
  if (page.page == earlier_page.page) {
    return file_finding(Check::same_page, later,
                        "makes the same page as " + std::string(earlier) + ": " + page.page +
                            " holds only the later one");
  }
  return file_finding(
      Check::same_page, later,
      "makes the same page as " + std::string(earlier) +
          " where letter case does not count (Windows, macOS): " + earlier_page.page + " and " +
          page.page + " are one page there, which holds only the later one");
}

}  // namespace

void note_pages(SourcePaths sources, FileSystem& disk, RunPages& pages,
                std::vector<Finding>& findings) {
  const std::string_view separators = disk.path_rules().separators;
  std::vector<SourcePage> made;
  for (std::size_t i = 0; i < sources.count; ++i) {
    if (std::optional<std::string> page = page_of(sources.paths[i], separators)) {
      pages.add(*page);
      made.push_back({RunPages::hash_of(lower_case(*page)), i, std::move(*page)});
    }
  }
  pages.sort();
  // Sources whose pages differ at most in letter case stand side by side once sorted, in the
  // order they were named. Each later one is told of the first that makes its very page, or
  // else of the first of them all.
  std::sort(made.begin(), made.end(), [](const SourcePage& a, const SourcePage& b) {
    return std::tie(a.key, a.source) < std::tie(b.key, b.source);
  });
  std::size_t first = 0;
  for (std::size_t at = 1; at < made.size(); ++at) {
    if (made[at].key != made[first].key) {
      first = at;
      continue;
    }
    std::size_t before = first;
    while (before < at && made[before].page != made[at].page) ++before;
    if (before == at) before = first;
    const std::string_view earlier = sources.paths[made[before].source];
    const std::string_view later = sources.paths[made[at].source];
    // The same file named twice, by one name or by two where letter case does not count, makes
    // the same page twice, which is no harm; a source that is not there makes no page.
    if (!same_ignoring_case(made[at].page, made[before].page) ||
        same_file_name(earlier, later, separators) ||
        disk.kind_of_path(std::string(earlier), true) != PathKind::file ||
        disk.kind_of_path(std::string(later), true) != PathKind::file ||
        same_file(disk, earlier, later)) {
      continue;
    }
    findings.push_back(same_page_finding(later, made[at], earlier, made[before]));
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
