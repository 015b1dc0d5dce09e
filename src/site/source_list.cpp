#include "site/source_list.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "converter/output_placement.h"

namespace vuq {
namespace {

constexpr std::string_view kSourceExtension = ".txt";

// "*" stands for any run of characters, the rest for themselves. On a mismatch the last "*"
// takes one more character and the match goes on from there: an earlier "*" never needs to take
// more, since the last one can take whatever it would have.
bool name_matches(std::string_view name, std::string_view pattern) {
  std::size_t at_name = 0;
  std::size_t at_pattern = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_name = 0;
  while (at_name < name.size()) {
    if (at_pattern < pattern.size() && pattern[at_pattern] == '*') {
      star = at_pattern++;
      star_name = at_name;
    } else if (at_pattern < pattern.size() && pattern[at_pattern] == name[at_name]) {
      ++at_pattern;
      ++at_name;
    } else if (star != std::string_view::npos) {
      at_pattern = star + 1;
      at_name = ++star_name;
    } else {
      return false;
    }
  }
  while (at_pattern < pattern.size() && pattern[at_pattern] == '*') ++at_pattern;
  return at_pattern == pattern.size();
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

// The folders still to list are kept in a list of their own, so that a deep tree of folders
// costs memory, never the stack.
class SourceSearch {
 public:
  SourceSearch(FileSystem& files, const std::vector<std::string>& excludes)
      : files_(files), excludes_(excludes) {}

  void search() {
    std::vector<std::string> folders{""};
    while (!folders.empty()) {
      const std::string folder = std::move(folders.back());
      folders.pop_back();
      search_in(folder, folders);
    }
  }

  std::vector<std::string> sources;

 private:
  // Adds the folder's sources, and the folders below it to `folders`.
  void search_in(const std::string& folder, std::vector<std::string>& folders) {
    std::vector<std::string> names;
    if (!files_.list_folder(folder.empty() ? "." : folder,
                            [&](std::string_view name) { names.emplace_back(name); })) {
      return;
    }
    for (const std::string& name : names) {
      if (folder.empty() && name == kOutputDirectoryName) continue;
      std::string path = folder;
      if (!path.empty()) path += '/';
      path += name;
      if (is_excluded(path, excludes_)) continue;
      const PathKind kind = files_.kind_of_path(path, false);
      if (kind == PathKind::directory) {
        if (name.front() != '.') folders.push_back(std::move(path));
      } else if (is_source_name(name) &&
                 (kind == PathKind::file ||
                  (kind == PathKind::link && files_.kind_of_path(path, true) == PathKind::file))) {
        sources.push_back(std::move(path));
      }
    }
  }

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
  search.search();
  // std::string compares its bytes as unsigned char.
  std::sort(search.sources.begin(), search.sources.end());
  return search.sources;
}

}  // namespace vuq
