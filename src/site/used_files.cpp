/*
 * Finds the local files that a set of pages needs, and which of them are not there. Each page's
 * start-tag attributes give URLs; take_url resolves each to a path from the site folder, and
 * take_path sorts it into present_ or missing_. Each present .css file also goes onto sheets_, and
 * search() then reads its url() and @import targets from the sheet's own folder. present_ is a
 * sorted set, so result() lists paths in byte order with none twice, and a sheet is queued only
 * when first found. search() must run before result(), which moves missing_ out.
 */
#include "site/used_files.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "checker/html_attributes.h"
#include "checker/page_links.h"
#include "site/style_sheet_urls.h"

namespace vuq {
namespace {

// href counts on every element but base; src and poster count anywhere; data counts only on
// object.
bool names_a_url(std::string_view element, std::string_view attribute) {
  if (attribute == "href") return element != "base";
  return attribute == "src" || attribute == "poster" ||
         (attribute == "data" && element == "object");
}

bool is_blank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

// Each candidate's URL of a srcset, before its width or density.
template <typename OnUrl>
void for_each_srcset_url(std::string_view value, OnUrl on_url) {
  // For "a.png 1x, b.png 2x": blanks and commas are skipped, "a.png" runs to the blank, then "1x"
  // is skipped up to the comma, and the next round starts at "b.png".
  std::size_t at = 0;
  while (at < value.size()) {
    while (at < value.size() && (is_blank(value[at]) || value[at] == ',')) ++at;
    const std::size_t start = at;
    while (at < value.size() && !is_blank(value[at])) ++at;
    std::string_view url = value.substr(start, at - start);
    while (!url.empty() && url.back() == ',') url.remove_suffix(1);
    if (!url.empty()) on_url(url);
    while (at < value.size() && value[at] != ',') ++at;
  }
}

// The match ignores letter case, so "A.CSS" counts; a name under four bytes never does.
bool is_style_sheet(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ending(path.substr(path.size() - 4));
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](char byte) { return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte; });
  return ending == ".css";
}

// "HTML/trips/alps.html" gives "HTML/trips/"; a name with no slash gives "", the site folder.
std::string folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

class UsedFileSearch {
 public:
  explicit UsedFileSearch(FileSystem& files) : files_(files) {}

  void search(const std::vector<std::string>& pages) {
    for (const std::string& page : pages) {
      present_.insert(page);
      read_page(page);
    }
    // A style sheet found adds its own sheets to the list.
    while (!sheets_.empty()) {
      // Taken from the back, so the sheet found most recently is read first.
      const std::string sheet = std::move(sheets_.back());
      sheets_.pop_back();
      // An unreadable sheet stays present; only its own targets are lost.
      const std::optional<std::string> css = read_whole_file(files_, sheet);
      if (!css) continue;
      for_each_style_sheet_url(*css, [&](std::string_view url) { take_url(sheet, url); });
    }
  }

  UsedFiles result() {
    UsedFiles used;
    used.present.assign(present_.begin(), present_.end());
    used.missing = std::move(missing_);
    return used;
  }

 private:
  void read_page(const std::string& page) {
    const std::optional<std::string> html = read_whole_file(files_, page);
    if (!html) return;
    for_each_start_tag_attribute(*html, [&](const HtmlAttribute& attribute) {
      if (attribute.name == "srcset") {
        for_each_srcset_url(attribute.value, [&](std::string_view url) { take_url(page, url); });
      } else if (names_a_url(attribute.element, attribute.name)) {
        take_url(page, attribute.value);
      }
    });
  }

  void take_url(const std::string& user, std::string_view url) {
    std::string path;
    if (local_path_of(url, path)) {
      path = resolve_relative(folder_of(user), path);
    } else if (root_path_of(url, path)) {
      path = resolve_relative("", path);
    } else {
      return;
    }
    // A path that still begins with "../" lies above the site folder and is dropped.
    if (path.compare(0, 3, "../") == 0) return;
    if (path == "./") path.clear();  // the site folder itself
    take_path(user, std::move(path));
  }

  void take_path(const std::string& user, std::string path) {
    // A folder's address leads to its index.html, as a web server serves it.
    PathKind kind = PathKind::missing;
    // An empty path or one ending in "/" becomes its index.html; a folder that has none records
    // nothing, neither present nor missing.
    if (path.empty() || path.back() == '/') {
      path += "index.html";
      kind = files_.kind_of_path(path, true);
      if (kind != PathKind::file) return;
    } else {
      kind = files_.kind_of_path(path, true);
      if (kind == PathKind::directory) {
        path += "/index.html";
        kind = files_.kind_of_path(path, true);
        if (kind != PathKind::file) return;
      }
    }
    // Checked after the index.html rewrite, so "trips" and "trips/" land on one entry.
    if (present_.count(path) != 0) return;
    switch (kind) {
      case PathKind::file:
        if (is_style_sheet(path)) sheets_.push_back(path);
        present_.insert(std::move(path));
        return;
      default:
        // Every kind other than a file counts as missing, kept once with the first file that named
        // it.
        if (missing_paths_.insert(path).second) missing_.push_back({user, std::move(path)});
        return;
    }
  }

  FileSystem& files_;
  std::set<std::string> present_;
  std::set<std::string> missing_paths_;
  std::vector<MissingFile> missing_;
  std::vector<std::string> sheets_;
};

}  // namespace

// Reads in 64 KiB blocks until read gives 0; a negative count drops everything read so far.
std::optional<std::string> read_whole_file(FileSystem& files, const std::string& name) {
  std::unique_ptr<ReadableFile> file = files.open_for_reading(name);
  if (!file) return std::nullopt;
  std::string text;
  char block[65536];
  for (;;) {
    const std::ptrdiff_t count = file->read(block, sizeof block);
    if (count < 0) return std::nullopt;
    if (count == 0) return text;
    text.append(block, static_cast<std::size_t>(count));
  }
}

UsedFiles find_used_files(FileSystem& files, const std::vector<std::string>& pages) {
  UsedFileSearch search(files);
  search.search(pages);
  return search.result();
}

}  // namespace vuq
