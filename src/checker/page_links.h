#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/dry_run_file_system.h"
#include "checker/findings.h"
#include "checker/import_names.h"
#include "io/file_system.h"

namespace vuq {

class FragmentChecks;

// Where a line of a page comes from: a line of the source or of an imported file, copied as it
// stands, or made by a photo directive on a line of the source.
struct LineOrigin {
  std::size_t file = 0;  // in the page's list of files
  std::size_t line = 0;
  bool generated = false;
  std::size_t link_column = 0;   // for a generated line: where its link template stands
  std::size_t image_column = 0;  // and its image template
  std::size_t shift = 0;  // for a copied line: where its text stands in its line (an argument)
};

// A page as the conversion wrote it, each line with its origin.
struct TracedPage {
  const MemoryPage* page = nullptr;
  const std::vector<LineOrigin>* origins = nullptr;
  const std::vector<std::string>* files = nullptr;  // the source first, then what it imports
  std::string folder;  // where the page lands, from the site folder: "HTML/" or "HTML/trips/"
};

// The pages a run makes, each kept as a hash of its name: the names of a large site's pages
// would cost memory in proportion to its pages. Where two sources seem to make one page, the
// caller makes both names again to tell them apart; a link whose name shared a page's 64-bit
// hash would count as there.
class RunPages {
 public:
  static std::uint64_t hash_of(std::string_view page);
  // Called for every page, then sorted once before the first question.
  void add(std::string_view page) { hashes_.push_back(hash_of(page)); }
  void sort();
  bool contains(std::string_view page) const;

 private:
  std::vector<std::uint64_t> hashes_;
};

// Whether the files that pages point at are there. A page that the run makes counts as there.
// The answers are kept for the pages that follow, up to a bound, past which they are asked of
// the disk again: a site's pictures are many, and each page names its own.
class LocalFiles {
 public:
  LocalFiles(FileSystem& files, const RunPages& pages) : files_(files), pages_(pages) {}
  // `path` from the site folder, "." and ".." applied; a folder when it ends with "/".
  bool exists(const std::string& path);

 private:
  static constexpr std::size_t kMostKnown = 4096;
  FileSystem& files_;
  const RunPages& pages_;
  std::map<std::string, bool> known_;
};

// The fixes found for missing URLs, by the folder they are resolved from and the URL: the pages
// of a folder share their missing links. Kept up to a bound, as LocalFiles keeps its answers.
class NearbyFixes {
 public:
  // None when not yet looked for.
  const std::optional<std::string>* known(const std::string& key) const {
    auto found = fixes_.find(key);
    return found == fixes_.end() ? nullptr : &found->second;
  }
  void keep(std::string key, std::optional<std::string> fix) {
    if (fixes_.size() >= kMostKnown) fixes_.clear();
    fixes_.emplace(std::move(key), std::move(fix));
  }

 private:
  static constexpr std::size_t kMostKnown = 4096;
  std::map<std::string, std::optional<std::string>> fixes_;
};

// What the link checks of a run keep from page to page.
struct LinkChecks {
  LinkChecks(FileSystem& disk, const RunPages& pages, ImportNames& names)
      : files(disk, pages), spellings(names) {}

  LocalFiles files;
  NearbyFixes fixes;
  // Shared with the imports' checks, so that a folder is listed once a run: a missing file's
  // path, from the site folder, as the disk spells it in another letter case.
  ImportNames& spellings;
  // A line of an imported file is the same in every page that imports it: its finding, once
  // made for the pages of one folder, is not made again.
  ShownOnce reported;
  // Told of the page's ids and of each URL, where fragments are checked.
  FragmentChecks* fragments = nullptr;
};

// A relative URL applied to a folder ("HTML/trips/"), as a browser resolves it, with "." and
// ".." applied; a ".." above the site folder stays in front.
std::string resolve_relative(std::string_view folder, std::string_view url);

// The URL's path for the disk: none for an absolute URL (a scheme, "//", or "/"), a fragment
// alone or an empty one; a query and a fragment cut off and %XX decoded.
bool local_path_of(std::string_view url, std::string& path);

// Every local URL of the page checked against the disk: the links and pictures of a photo
// directive as one finding for its line, the others one finding each.
void check_page_links(const TracedPage& page, LinkChecks& checks, std::vector<Finding>& findings);

}  // namespace vuq
