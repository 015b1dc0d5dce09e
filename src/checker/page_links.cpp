#include "checker/page_links.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include "checker/fragments.h"
#include "checker/html_attributes.h"
#include "checker/page_names.h"
#include "converter/output_placement.h"
#include "io/path_parts.h"

namespace vuq {

std::uint64_t RunPages::hash_of(std::string_view page) {
  // FNV-1a, 64 bits.
  std::uint64_t hash = 14695981039346656037ULL;
  for (char byte : page) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ULL;
  }
  return hash;
}

void RunPages::sort() { std::sort(hashes_.begin(), hashes_.end()); }

bool RunPages::contains(std::string_view page) const {
  return std::binary_search(hashes_.begin(), hashes_.end(), hash_of(page));
}

// The output folder is made by the run that makes its pages.
bool LocalFiles::made_by_the_run(const std::string& path, const std::string& start) const {
  return start == "." && (pages_.contains(path) || path == std::string(kOutputDirectoryName) + "/");
}

bool LocalFiles::exists_once(const std::string& path) {
  return made_by_the_run(path, ".") || listings_.look_up(".", path, "/", false).exact;
}

bool LocalFiles::exists(const std::string& path, const std::string& start) {
  if (made_by_the_run(path, start)) return true;
  // Kept by a hash of the start and the path, as the run's pages are: a key of its own for
  // every link of every page would cost more than the answer.
  const std::uint64_t key = RunPages::hash_of(start) * 31 + RunPages::hash_of(path);
  const auto known = known_.find(key);
  if (known != known_.end()) return known->second;
  const bool there = listings_.look_up(start, path, "/", false).exact;
  if (known_.size() >= kMostKnown) known_.clear();
  known_.emplace(key, there);
  return there;
}

SiteRoot site_root_at(std::string_view folder, const PathRules& rules) {
  SiteRoot root;
  if (is_absolute(folder, rules)) {
    root.start = std::string(folder);
    root.shown_prefix = joined_path(folder, "");
    return root;
  }
  const NormalPath normal = normalize_path(folder, rules.separators);
  for (std::size_t climb = 0; climb < normal.climbs; ++climb) root.prefix += "../";
  if (!normal.path.empty()) root.prefix += normal.path + "/";
  return root;
}

namespace {

// Whether a path has a "." or ".." component, or an empty one, which resolving must apply.
bool needs_normalizing(std::string_view path) {
  bool needs = path.empty();
  for_each_path_part(path, "/", [&](std::string_view part) {
    needs = needs || part.empty() || part == "." || part == "..";
  });
  return needs;
}

}  // namespace

namespace {

// Most URLs of a page climb out of its folder by leading "../" only, then name a path as it
// stands: the folder's last components are dropped and the rest joined, with no normalizing.
// None for any other URL, or a folder that is not plain itself.
std::optional<std::string> joined_plainly(std::string_view folder, std::string_view url) {
  if (!folder.empty() &&
      (folder.back() != '/' || needs_normalizing(folder.substr(0, folder.size() - 1)))) {
    return std::nullopt;
  }
  while (url.substr(0, 3) == "../") {
    if (folder.empty()) return std::nullopt;  // above the site folder
    folder.remove_suffix(1);
    folder = folder.substr(0, folder.rfind('/') + 1);  // "" where no '/' is left
    url.remove_prefix(3);
  }
  const std::string_view named =
      !url.empty() && url.back() == '/' ? url.substr(0, url.size() - 1) : url;
  if (url.empty() || needs_normalizing(named)) return std::nullopt;
  std::string joined(folder);
  joined.append(url);
  return joined;
}

}  // namespace

std::string resolve_relative(std::string_view folder, std::string_view url) {
  if (std::optional<std::string> plain = joined_plainly(folder, url)) return std::move(*plain);
  std::string joined(folder);
  joined.append(url);
  const bool is_folder = !joined.empty() && joined.back() == '/';
  // A ".." above the site folder stays in front: the file is outside the site.
  const NormalPath normal = normalize_path(joined, "/");
  std::string resolved;
  for (std::size_t climb = 0; climb < normal.climbs; ++climb) resolved += "../";
  resolved += normal.path;
  if (!resolved.empty() && resolved.back() == '/') resolved.pop_back();
  if (resolved.empty()) resolved = ".";  // the site folder itself
  if (is_folder || url == "." || url == ".." || url.empty()) resolved.push_back('/');
  return resolved;
}

namespace {

int hex_value(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

bool is_url_blank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

bool has_scheme(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const auto is_scheme_byte = [](char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '+' || byte == '-' || byte == '.';
  };
  return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), is_scheme_byte);
}

}  // namespace

namespace {

std::string_view trimmed_url(std::string_view url) {
  while (!url.empty() && is_url_blank(url.front())) url.remove_prefix(1);
  while (!url.empty() && is_url_blank(url.back())) url.remove_suffix(1);
  // A loop, not find_first_of, which would search "?#" once for every byte of the URL.
  std::size_t end = 0;
  while (end < url.size() && url[end] != '?' && url[end] != '#') ++end;
  return url.substr(0, end);
}

void decode_percents(std::string_view url, std::string& path) {
  if (url.find('%') == std::string_view::npos) {
    path.assign(url);
    return;
  }
  path.clear();
  for (std::size_t at = 0; at < url.size(); ++at) {
    if (url[at] == '%' && at + 2 < url.size() && hex_value(url[at + 1]) >= 0 &&
        hex_value(url[at + 2]) >= 0) {
      path.push_back(static_cast<char>(hex_value(url[at + 1]) * 16 + hex_value(url[at + 2])));
      at += 2;
    } else {
      path.push_back(url[at]);
    }
  }
}

}  // namespace

bool local_path_of(std::string_view url, std::string& path) {
  url = trimmed_url(url);
  if (url.empty() || url.front() == '/' || url.front() == '\\' || has_scheme(url)) return false;
  decode_percents(url, path);
  return true;
}

bool root_path_of(std::string_view url, std::string& path) {
  url = trimmed_url(url);
  // A browser reads a backslash in a URL as a slash: "/\\host" names another host too.
  if (url.size() < 2 || url.front() != '/' || url[1] == '/' || url[1] == '\\') return false;
  decode_percents(url.substr(1), path);
  return true;
}

namespace {

// A URL of the page that is to be checked, and where it stands.
struct PageUrl {
  std::string url;
  std::size_t offset;  // of the value in the page
  bool is_link;        // an href, not a picture's src
};

bool names_a_url(std::string_view element, std::string_view attribute) {
  if (attribute == "href") return element != "base";
  return attribute == "src" || attribute == "poster" ||
         (attribute == "data" && element == "object");
}

// The URLs of a srcset: each candidate's URL, before its width or density.
void add_srcset(std::string_view value, std::size_t offset, std::vector<PageUrl>& urls) {
  std::size_t at = 0;
  while (at < value.size()) {
    while (at < value.size() && (is_url_blank(value[at]) || value[at] == ',')) ++at;
    const std::size_t start = at;
    while (at < value.size() && !is_url_blank(value[at])) ++at;
    std::string_view url = value.substr(start, at - start);
    // A comma at the end of the URL ends the candidate.
    while (!url.empty() && url.back() == ',') url.remove_suffix(1);
    if (!url.empty()) urls.push_back({std::string(url), offset + start, false});
    while (at < value.size() && value[at] != ',') ++at;
  }
}

struct PageUrls {
  std::vector<PageUrl> urls;
  std::optional<PageUrl> base;  // the first <base href>
};

PageUrls urls_of(std::string_view html, FragmentChecks* fragments) {
  PageUrls found;
  for_each_start_tag_attribute(html, [&](const HtmlAttribute& attribute) {
    if (fragments != nullptr) fragments->note_attribute(attribute);
    if (attribute.element == "base" && attribute.name == "href") {
      if (!found.base)
        found.base = PageUrl{std::string(attribute.value), attribute.value_offset, true};
    } else if (attribute.name == "srcset") {
      add_srcset(attribute.value, attribute.value_offset, found.urls);
    } else if (names_a_url(attribute.element, attribute.name)) {
      found.urls.push_back(
          {std::string(attribute.value), attribute.value_offset, attribute.name == "href"});
    }
  });
  return found;
}

std::string depth_advice(std::string_view page_folder, std::string_view prefix) {
  const auto depth =
      static_cast<std::size_t>(std::count(page_folder.begin(), page_folder.end(), '/')) - 1;
  std::string where = depth == 0   ? "from a page at the top of HTML/"
                      : depth == 1 ? "one level down from the site folder"
                                   : std::to_string(depth) + " levels down from the site folder";
  return where + " this needs " + std::string(prefix);
}

// The same URL with one "../" more or less, when that one is there.
std::optional<std::string> find_nearby_fix(std::string_view url, std::string_view folder,
                                           LocalFiles& files) {
  std::string path;
  if (!local_path_of(url, path)) return std::nullopt;
  if (files.exists_once(resolve_relative(folder, "../" + path))) return "../" + std::string(url);
  const bool climbs = url.substr(0, 3) == "../" && path.compare(0, 3, "../") == 0;
  if (climbs && files.exists_once(resolve_relative(folder, std::string_view(path).substr(3)))) {
    return std::string(url.substr(3));
  }
  return std::nullopt;
}

// Many pages of a folder share a missing link: its fix is looked for once.
std::optional<std::string> nearby_fix(std::string_view url, std::string_view folder,
                                      LinkChecks& checks) {
  std::string key(folder);
  key.push_back('\n');
  key.append(url);
  if (const std::optional<std::string>* known = checks.fixes.known(key)) return *known;
  std::optional<std::string> fix = find_nearby_fix(url, folder, checks.files);
  checks.fixes.keep(std::move(key), fix);
  return fix;
}

std::string leading_parent_steps(std::string_view url) {
  std::string prefix;
  while (url.substr(0, 3) == "../") {
    prefix += "../";
    url.remove_prefix(3);
  }
  return prefix.empty() ? "no ../" : prefix;
}

// Whether `next` is `url` with one number in it counted up by one: the next picture of a series.
bool counts_up_from(std::string_view url, std::string_view next) {
  std::size_t start = 0;
  while (start < url.size() && start < next.size() && url[start] == next[start]) ++start;
  const auto is_digit = [](char byte) { return byte >= '0' && byte <= '9'; };
  while (start > 0 && is_digit(url[start - 1])) --start;
  const auto digits_from = [&](std::string_view text) {
    std::size_t end = start;
    while (end < text.size() && is_digit(text[end])) ++end;
    return end - start;
  };
  const std::size_t url_digits = digits_from(url);
  const std::size_t next_digits = digits_from(next);
  // A picture number fits 32 bits; longer runs of digits are no number of a series.
  constexpr std::size_t kMostDigits = 18;
  if (url_digits == 0 || next_digits == 0 || url_digits > kMostDigits ||
      next_digits > kMostDigits ||
      url.substr(start + url_digits) != next.substr(start + next_digits)) {
    return false;
  }
  return std::stoull(std::string(url.substr(start, url_digits))) + 1 ==
         std::stoull(std::string(next.substr(start, next_digits)));
}

// Missing URLs of consecutive pictures, as their first and last.
struct MissingRun {
  std::string first;
  std::string last;
  std::size_t length = 1;
};

// The missing URLs of a photo directive as a few runs of consecutive pictures, the rest counted:
// a directive of a million pictures may miss them all. The link and the picture of one photo
// interleave, so a URL may continue any run that is kept.
class MissingNames {
 public:
  void add(const std::string& url) {
    for (MissingRun& run : runs_) {
      if (counts_up_from(run.last, url)) {
        run.last = url;
        ++run.length;
        return;
      }
    }
    if (runs_.size() < kRunsNamed) {
      runs_.push_back({url, url});
    } else {
      ++unnamed_;
    }
  }
  // "'a' to 'd', 'f', 'h' and 4 more"
  std::string text() const {
    std::string text;
    const auto name = [&](const std::string& url) {
      if (!text.empty()) text += ", ";
      text += "'" + url + "'";
    };
    for (const MissingRun& run : runs_) {
      name(run.first);
      if (run.length == 2) name(run.last);
      if (run.length > 2) text += " to '" + run.last + "'";
    }
    if (unnamed_ > 0) text += " and " + std::to_string(unnamed_) + " more";
    return text;
  }

 private:
  static constexpr std::size_t kRunsNamed = 3;
  std::vector<MissingRun> runs_;
  std::size_t unnamed_ = 0;
};

// Where a URL of the page leads on the disk.
struct UrlTarget {
  std::string start = ".";  // the folder `path` is below
  std::string path;
  std::string shown;  // as a finding names it: from the site folder, or from an absolute root
  bool root_relative = false;
  bool above_root = false;  // a "/.." above the root, where no file is
};

// False for a URL that the disk cannot answer for.
bool target_of(std::string_view url, std::string_view folder, const SiteRoot& root,
               UrlTarget& target) {
  std::string path;
  if (local_path_of(url, path)) {
    target.path = resolve_relative(folder, path);
    target.shown = target.path;
    return true;
  }
  if (!root.checked || !root_path_of(url, path)) return false;
  target.root_relative = true;
  const bool is_folder = path.back() == '/';
  const NormalPath normal = normalize_path(path, "/");
  target.above_root = normal.climbs > 0;
  target.start = root.start;
  target.path = root.prefix;
  for (std::size_t climb = 0; climb < normal.climbs; ++climb) target.path += "../";
  target.path += normal.path;
  if (is_folder && !normal.path.empty()) target.path.push_back('/');
  if (target.path.empty()) target.path = "./";
  target.shown = root.shown_prefix + target.path;
  return true;
}

struct Missing {
  std::size_t count = 0;
  std::size_t total = 0;
  std::string first_url;
  UrlTarget first;
  std::size_t first_offset = 0;
  bool first_is_link = false;
  MissingNames names;     // of a photo directive
  std::string last_path;  // of the URL before, in a photo directive
};

std::string photo_missing_message(const Missing& missing) {
  const bool one = missing.count == 1;
  return std::to_string(missing.count) + " of the " + std::to_string(missing.total) +
         " files this directive points at " + (one ? "is" : "are") +
         " not there: " + missing.names.text() + "; " + (one ? "it" : "the first") + " would be " +
         missing.first.shown;
}

std::string missing_url_message(const Missing& missing, std::string_view folder) {
  const std::string from = missing.first.root_relative ? "the root" : std::string(folder);
  return "'" + missing.first_url + "' is not there: from " + from + " it would be " +
         missing.first.shown + (missing.first.above_root ? ", above the root" : "");
}

// The column of a copied line's byte at `offset` in the page, in the line it was copied from.
std::size_t column_of(const TracedPage& page, const LineOrigin& origin, std::size_t offset) {
  const MemoryPage& text = *page.page;
  return offset - text.line_start(text.line_at(offset)) + origin.shift + 1;
}

void add_missing_finding(const TracedPage& page, const LineOrigin& origin, const Missing& missing,
                         std::string_view folder, LinkChecks& checks,
                         std::vector<Finding>& findings) {
  const std::string& path = (*page.files)[origin.file];
  if (origin.file != 0 && !origin.generated &&
      !checks.reported.first_time(
          path + '\n' + std::to_string(origin.line) + '\n' +
          std::to_string(missing.first_offset -
                         page.page->line_start(page.page->line_at(missing.first_offset))) +
          '\n' + missing.first.shown + '\n' + page.folder)) {
    return;
  }
  Finding finding;
  finding.check = Check::missing_file;
  finding.path = path;
  finding.line = origin.line;
  if (origin.generated) {
    finding.column = missing.first_is_link ? origin.link_column : origin.image_column;
    finding.message = photo_missing_message(missing);
  } else {
    finding.column = column_of(page, origin, missing.first_offset);
    finding.message = missing_url_message(missing, folder);
  }
  if (!missing.first.root_relative) {
    if (const std::optional<std::string> fix = nearby_fix(missing.first_url, folder, checks)) {
      finding.notes.push_back(
          "'" + *fix + "' is there: " + depth_advice(page.folder, leading_parent_steps(*fix)));
    }
  } else if (checks.root.start == "." && checks.root.prefix.empty() && !missing.first.above_root) {
    // Many sites are served with their output folder as the web server's root.
    const std::string in_output = std::string(kOutputDirectoryName) + "/" + missing.first.path;
    if (checks.files.exists(in_output)) {
      finding.notes.push_back(
          "'" + in_output + "' is there: where the web server serves " +
          std::string(kOutputDirectoryName) +
          "/ as its root, check with --root=" + std::string(kOutputDirectoryName));
    }
  }
  if (const std::optional<std::string> spelling =
          checks.listings.look_up(missing.first.start, missing.first.path, "/").other_case) {
    const std::string shown =
        missing.first.start == "." ? *spelling : joined_path(missing.first.start, *spelling);
    finding.notes.push_back(
        "the disk spells it '" + shown +
        "': the URL works only where letter case does not count (Windows, macOS)");
  }
  findings.push_back(std::move(finding));
}

// The files that a page's relative URLs name through a relative <base href>: where they are
// missing, the base is the one line to mend, whichever file each URL stands in.
class ThroughBase {
 public:
  ThroughBase(const PageUrl& base, std::string base_path, std::string folder)
      : base_(base), base_path_(std::move(base_path)), folder_(std::move(folder)) {}

  // Counts each file once, however many URLs name it.
  void add(const PageUrl& url, const std::string& path, const std::string& resolved,
           LocalFiles& files) {
    if (!named_.insert(resolved).second) return;
    if (files.exists(resolved)) return;
    names_.add(url.url);
    if (missing_paths_.empty()) {
      first_url_ = url;
      first_resolved_ = resolved;
    }
    if (missing_paths_.size() < kPathsTried) missing_paths_.push_back(path);
    ++missing_;
  }
  void report(const TracedPage& page, LinkChecks& checks, std::vector<Finding>& findings) const;

 private:
  // The missing paths a base with one "../" more or less is tried on: enough to tell a base
  // that serves them all from one that serves a few by chance.
  static constexpr std::size_t kPathsTried = 64;
  std::string message() const;
  std::optional<Note> nearby_base_note(const TracedPage& page, LinkChecks& checks) const;

  PageUrl base_;
  std::string base_path_;
  std::string folder_;  // where the base sends the relative URLs, from the site folder
  std::unordered_set<std::string> named_;
  std::size_t missing_ = 0;
  MissingNames names_;
  std::vector<std::string> missing_paths_;
  PageUrl first_url_;
  std::string first_resolved_;
};

std::string ThroughBase::message() const {
  const bool one = missing_ == 1;
  const std::string to = folder_ == "./" ? "the site folder" : folder_;
  return "the base '" + base_.url + "' sends the page's relative URLs to " + to + ", where " +
         std::to_string(missing_) + " of the " + std::to_string(named_.size()) +
         " files they name " + (one ? "is" : "are") + " not there: " + names_.text() + "; " +
         (one ? "it" : "the first") + " would be " + first_resolved_;
}

// The base with one "../" more or less, when it makes every missing file there, or the first.
std::optional<Note> ThroughBase::nearby_base_note(const TracedPage& page,
                                                  LinkChecks& checks) const {
  std::vector<std::string> tries = {"../" + base_path_};
  if (base_path_.substr(0, 3) == "../") tries.emplace_back(base_path_.substr(3));
  for (const std::string& candidate : tries) {
    const std::string resolved =
        resolve_relative(page.folder, candidate.empty() ? "./" : candidate);
    const std::string folder = resolved.substr(0, resolved.rfind('/') + 1);
    std::size_t there = 0;
    for (const std::string& path : missing_paths_) {
      if (!checks.files.exists(resolve_relative(folder, path))) break;
      ++there;
    }
    if (there == 0) continue;
    const bool all = there == missing_paths_.size() && missing_ <= kPathsTried;
    const std::string shown = candidate.empty() ? "./" : candidate;
    return Note("with the base '" + shown + "', " + (all ? "they are" : "the first is") +
                " there: " + depth_advice(page.folder, leading_parent_steps(shown)));
  }
  return std::nullopt;
}

void ThroughBase::report(const TracedPage& page, LinkChecks& checks,
                         std::vector<Finding>& findings) const {
  if (missing_ == 0) return;
  const MemoryPage& text = *page.page;
  const LineOrigin& origin = (*page.origins)[text.line_at(base_.offset)];
  const LineOrigin& url_origin = (*page.origins)[text.line_at(first_url_.offset)];
  Finding finding;
  finding.check = Check::missing_file;
  finding.path = (*page.files)[origin.file];
  finding.line = origin.line;
  finding.column = column_of(page, origin, base_.offset);
  finding.message = message();
  // A base in a file that many pages import is reported once for the pages that miss alike.
  if (!checks.reported.first_time(finding.path + '\n' + std::to_string(finding.line) + '\n' +
                                  std::to_string(finding.column) + '\n' + finding.message)) {
    return;
  }
  if (std::optional<Note> note = nearby_base_note(page, checks)) {
    finding.notes.push_back(std::move(*note));
  }
  const std::size_t url_column =
      url_origin.generated ? (first_url_.is_link ? url_origin.link_column : url_origin.image_column)
                           : column_of(page, url_origin, first_url_.offset);
  finding.notes.emplace_back((*page.files)[url_origin.file], url_origin.line, url_column,
                             "'" + first_url_.url + "' stands here");
  findings.push_back(std::move(finding));
}

}  // namespace

void check_page_links(const TracedPage& page, LinkChecks& checks, std::vector<Finding>& findings) {
  const MemoryPage& text = *page.page;
  PageUrls found = urls_of(text.text(), checks.fragments);
  std::string folder = page.folder;
  std::optional<ThroughBase> through_base;
  std::string base_document;  // what a fragment alone leads to; empty for the page itself
  if (found.base) {
    std::string base_path;
    // An absolute base sends every relative URL elsewhere, where the disk cannot tell.
    if (!local_path_of(found.base->url, base_path)) return;
    const std::string resolved = resolve_relative(page.folder, base_path);
    folder = resolved.substr(0, resolved.rfind('/') + 1);
    through_base.emplace(*found.base, base_path, folder);
    base_document = resolved;
  }
  Missing missing;
  const LineOrigin* group = nullptr;  // the directive line whose URLs are being counted
  const auto flush = [&] {
    if (group != nullptr && missing.count > 0) {
      add_missing_finding(page, *group, missing, folder, checks, findings);
    }
    group = nullptr;
    missing = Missing{};
  };
  UrlTarget target;
  for (const PageUrl& url : found.urls) {
    const LineOrigin& origin = (*page.origins)[text.line_at(url.offset)];
    if (checks.fragments != nullptr) {
      checks.fragments->note_url(url.url, url.offset, url.is_link, folder, base_document);
    }
    target = UrlTarget{};
    if (!target_of(url.url, folder, checks.root, target)) continue;
    if (through_base && !target.root_relative) {
      std::string path;
      local_path_of(url.url, path);
      through_base->add(url, path, target.path, checks.files);
      continue;
    }
    const bool same_group = group != nullptr && origin.generated && group->file == origin.file &&
                            group->line == origin.line;
    if (!same_group) flush();
    group = &origin;
    if (origin.generated) {
      // The link and the picture of a photo are one file when their templates name the same.
      if (target.shown == missing.last_path) continue;
      missing.last_path = target.shown;
    }
    ++missing.total;
    if (!target.above_root && checks.files.exists(target.path, target.start)) continue;
    if (origin.generated) missing.names.add(url.url);
    if (missing.count++ == 0) {
      missing.first_url = url.url;
      missing.first = std::move(target);
      missing.first_offset = url.offset;
      missing.first_is_link = url.is_link;
    }
    if (!origin.generated) flush();
  }
  flush();
  if (through_base) through_base->report(page, checks, findings);
}

}  // namespace vuq
