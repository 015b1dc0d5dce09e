#include "site/source_list.h"

#include <algorithm>
#include <cstddef>

#include "converter/output_placement.h"

namespace vuq {
namespace {

constexpr std::string_view kSourceExtension = ".txt";

// "*" stands for any run of characters, the rest for themselves.
bool name_matches(std::string_view name, std::string_view pattern) {
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return name == pattern;
  if (name.substr(0, star) != pattern.substr(0, star)) return false;
  const std::string_view rest = pattern.substr(star + 1);
  for (std::size_t from = star; from <= name.size(); ++from) {
    if (name_matches(name.substr(from), rest)) return true;
  }
  return false;
}

bool pattern_covers(std::string_view path, std::string_view pattern) {
  for (;;) {
    const std::size_t pattern_end = std::min(pattern.find('/'), pattern.size());
    const std::size_t path_end = std::min(path.find('/'), path.size());
    if (!name_matches(path.substr(0, path_end), pattern.substr(0, pattern_end))) return false;
    if (pattern_end == pattern.size()) return true;
    if (path_end == path.size()) return false;
    pattern.remove_prefix(pattern_end + 1);
    path.remove_prefix(path_end + 1);
  }
}

bool is_source_name(std::string_view name) {
  return name.size() > kSourceExtension.size() &&
         name.substr(name.size() - kSourceExtension.size()) == kSourceExtension;
}

class SourceSearch {
 public:
  SourceSearch(FileSystem& files, const std::vector<std::string>& excludes)
      : files_(files), excludes_(excludes) {}

  void search(const std::string& folder) {
    std::vector<std::string> names;
    if (!files_.list_folder(folder.empty() ? "." : folder,
                            [&](std::string_view name) { names.emplace_back(name); })) {
      return;
    }
    for (const std::string& name : names) {
      if (folder.empty() && name == kOutputDirectoryName) continue;
      const std::string path = folder.empty() ? name : folder + "/" + name;
      if (is_excluded(path, excludes_)) continue;
      const PathKind kind = files_.kind_of_path(path, false);
      if (kind == PathKind::directory) {
        if (name.front() != '.') search(path);
      } else if (is_source_name(name) &&
                 (kind == PathKind::file ||
                  (kind == PathKind::link && files_.kind_of_path(path, true) == PathKind::file))) {
        sources.push_back(path);
      }
    }
  }

  std::vector<std::string> sources;

 private:
  FileSystem& files_;
  const std::vector<std::string>& excludes_;
};

}  // namespace

bool is_excluded(std::string_view path, const std::vector<std::string>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return pattern_covers(path, pattern); });
}

std::vector<std::string> find_sources(FileSystem& files, const std::vector<std::string>& excludes) {
  SourceSearch search(files, excludes);
  search.search("");
  // std::string compares its bytes as unsigned char.
  std::sort(search.sources.begin(), search.sources.end());
  return search.sources;
}

}  // namespace vuq
