#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "checker/dry_run_file_system.h"
#include "checker/findings.h"
#include "checker/folder_listings.h"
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

// Whether the files that pages point at are there, spelt byte for byte as a web server that
// counts letter case takes them, on every system. A page that the run makes counts as there.
// The disk is asked through the listings of its folders, each read once, since a site's
// pictures are many and each page names its own.
class LocalFiles {
 public:
  LocalFiles(FolderListings& listings, const RunPages& pages)
      : listings_(listings), pages_(pages) {}
  // `path` from the site folder, "." and ".." applied; a folder when it ends with "/". Or from
  // `start`, a folder taken as it stands, which the run makes no page in.
  bool exists(const std::string& path, const std::string& start = ".");
  // The same, not kept: for a question that is seldom asked again, as of a fix's candidates.
  bool exists_once(const std::string& path);

 private:
  bool made_by_the_run(const std::string& path, const std::string& start) const;

  // The answers are kept for the pages that follow, up to a bound: every page of a site names
  // its header's files again.
  static constexpr std::size_t kMostKnown = 4096;
  FolderListings& listings_;
  const RunPages& pages_;
  std::unordered_map<std::uint64_t, bool> known_;  // by a hash of the start and the path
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
  std::unordered_map<std::string, std::optional<std::string>> fixes_;
};

// The folder that root-relative URLs ("/img/a.png") are resolved from, as a web server's root.
struct SiteRoot {
  bool checked = true;
  std::string start = ".";  // the folder a path below the root is looked up from
  // What comes before a path below the root: for a root named relative to the site folder, its
  // path from there ("", "www/", "../www/"), so that a path is named from the site folder as
  // every other; for an absolute root, nothing (the start is the root).
  std::string prefix;
  std::string shown_prefix;  // how the finding names the root before a path: "", "/srv/www/"
};

// The site root at `folder`, named from the site folder or absolute.
SiteRoot site_root_at(std::string_view folder, const PathRules& rules);

// What the link checks of a run keep from page to page.
struct LinkChecks {
  LinkChecks(const RunPages& pages, FolderListings& folders, SiteRoot site_root = {})
      : files(folders, pages), listings(folders), root(std::move(site_root)) {}

  LocalFiles files;
  NearbyFixes fixes;
  // Shared with the imports' checks, so that a folder is listed once a run.
  FolderListings& listings;
  SiteRoot root;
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
// The same for a root-relative URL ("/img/a.png"), its path without the first "/"; none for any
// other, a URL for another host ("//cdn.example.org/a.js") too.
bool root_path_of(std::string_view url, std::string& path);

// Every local URL of the page checked against the disk: the links and pictures of a photo
// directive as one finding for its line, the others one finding each; but the relative URLs
// resolved through a relative <base href> as one finding at the base, which is what sends them
// astray when their files are missing.
void check_page_links(const TracedPage& page, LinkChecks& checks, std::vector<Finding>& findings);

}  // namespace vuq
