#include "checker/fragments.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "checker/page_names.h"
#include "io/path_parts.h"

namespace vuq {
namespace {

constexpr std::uint32_t kNoFile = std::numeric_limits<std::uint32_t>::max();

bool is_url_blank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

std::string_view trimmed(std::string_view url) {
  while (!url.empty() && is_url_blank(url.front())) url.remove_prefix(1);
  while (!url.empty() && is_url_blank(url.back())) url.remove_suffix(1);
  return url;
}

int hex_value(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

// The fragment as a browser's URL parser keeps it: tabs and line ends dropped, blanks, quotes,
// angle brackets, backquotes, control bytes and every byte past ASCII percent-encoded.
std::string parsed_fragment(std::string_view fragment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string parsed;
  for (char byte : fragment) {
    const auto value = static_cast<unsigned char>(byte);
    if (byte == '\t' || byte == '\n' || byte == '\r') continue;
    if (value <= 0x20 || value >= 0x7F || byte == '"' || byte == '<' || byte == '>' ||
        byte == '`') {
      parsed.push_back('%');
      parsed.push_back(kHex[value >> 4]);
      parsed.push_back(kHex[value & 0xF]);
    } else {
      parsed.push_back(byte);
    }
  }
  return parsed;
}

std::string percent_decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '%' && at + 2 < text.size() && hex_value(text[at + 1]) >= 0 &&
        hex_value(text[at + 2]) >= 0) {
      decoded.push_back(static_cast<char>(hex_value(text[at + 1]) * 16 + hex_value(text[at + 2])));
      at += 2;
    } else {
      decoded.push_back(text[at]);
    }
  }
  return decoded;
}

// The bytes read as UTF-8, each ill-formed part replaced by U+FFFD, as a browser decodes them.
std::string as_utf8(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead <= 0x7F) {
      text.push_back(bytes[at++]);
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      needed = 2;
      if (lead == 0xE0) lower = 0xA0;
      if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      needed = 3;
      if (lead == 0xF0) lower = 0x90;
      if (lead == 0xF4) upper = 0x8F;
    }
    std::size_t seen = 0;
    while (seen < needed && at + 1 + seen < bytes.size()) {
      const auto next = static_cast<unsigned char>(bytes[at + 1 + seen]);
      if (next < lower || next > upper) break;
      lower = 0x80;
      upper = 0xBF;
      ++seen;
    }
    if (needed > 0 && seen == needed) {
      text.append(bytes.substr(at, 1 + needed));
    } else {
      text.append(kReplacement);  // the lead byte and the bytes that fitted after it
    }
    at += 1 + seen;
  }
  return text;
}

bool is_top(std::string_view fragment) {
  return fragment.size() == 3 && same_ignoring_case(fragment, "top");
}

// Pages are served as HTML by their extension; a fragment of any other file is the browser's
// business with that file.
bool is_html_name(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return false;
  const std::string_view extension = path.substr(dot + 1);
  return same_ignoring_case(extension, "html") || same_ignoring_case(extension, "htm");
}

// Edits (a byte put in, taken out or changed) from a to b, or more than `most` when there are
// more.
std::size_t edits_between(std::string_view a, std::string_view b, std::size_t most) {
  const std::size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (apart > most) return most + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least > most) return most + 1;
  }
  return row[b.size()];
}

}  // namespace

void PageIds::clear() {
  text_.clear();
  spans_.clear();
  sorted_.clear();
}

void PageIds::add_attribute(const HtmlAttribute& attribute) {
  const bool names =
      attribute.name == "id" || (attribute.name == "name" && attribute.element == "a");
  if (!names || attribute.value.empty()) return;
  spans_.emplace_back(text_.size(), attribute.value.size());
  text_.append(attribute.value);
}

bool PageIds::contains(std::string_view id) {
  if (sorted_.size() != spans_.size()) {
    sorted_.clear();
    for (const auto& [start, size] : spans_)
      sorted_.push_back(std::string_view(text_).substr(start, size));
    std::sort(sorted_.begin(), sorted_.end());
  }
  return std::binary_search(sorted_.begin(), sorted_.end(), id);
}

std::optional<std::string_view> PageIds::close_to(std::string_view id) const {
  // A short id is an edit or two from many others: for one of a byte or two only letter case
  // counts as close, up to five bytes one edit.
  const std::size_t most = id.size() <= 2 ? 0 : id.size() <= 5 ? 1 : 2;
  std::optional<std::string_view> nearest;
  std::size_t nearest_edits = most + 1;
  for (const auto& [start, size] : spans_) {
    const std::string_view candidate = std::string_view(text_).substr(start, size);
    if (same_ignoring_case(candidate, id)) return candidate;
    if (most == 0) continue;
    const std::size_t edits = edits_between(id, candidate, most);
    if (edits < nearest_edits) {
      nearest_edits = edits;
      nearest = candidate;
    }
  }
  return nearest;
}

FragmentChecks::FragmentChecks(SourcePaths sources, std::string_view separators, FileSystem& disk,
                               std::size_t page_limit)
    : sources_(sources), separators_(separators), disk_(disk), page_limit_(page_limit) {
  std::vector<std::uint64_t> pages;
  for (std::size_t i = 0; i < sources.count; ++i) {
    if (std::optional<std::string> page = page_of(sources.paths[i], separators)) {
      pages.push_back(RunPages::hash_of(*page));
    }
  }
  std::sort(pages.begin(), pages.end());
  for (std::size_t i = 1; i < pages.size(); ++i) {
    if (pages[i] == pages[i - 1] && (made_twice_.empty() || made_twice_.back() != pages[i])) {
      made_twice_.push_back(pages[i]);
    }
  }
}

void FragmentChecks::begin_page(const TracedPage& page, std::string_view name, std::size_t source) {
  page_ = &page;
  name_ = std::string(name);
  // Of the sources that make one page, the last writes it: the links waiting for the page are
  // answered at the end of the run, from that one.
  final_ = !std::binary_search(made_twice_.begin(), made_twice_.end(), RunPages::hash_of(name));
  page_file_ids_.assign(page.files->size(), kNoFile);
  page_file_ids_[0] = static_cast<std::uint32_t>(source);
  ids_.clear();
  own_ = Group{};
}

std::uint32_t FragmentChecks::file_id(std::size_t page_file) {
  std::uint32_t& id = page_file_ids_[page_file];
  if (id == kNoFile) {
    const std::string& name = (*page_->files)[page_file];
    const auto [entry, added] =
        imported_index_.emplace(name, static_cast<std::uint32_t>(imported_.size()));
    if (added) imported_.push_back(name);
    id = static_cast<std::uint32_t>(sources_.count) + entry->second;
  }
  return id;
}

std::string_view FragmentChecks::file_name(std::uint32_t file) const {
  return file < sources_.count ? std::string_view(sources_.paths[file])
                               : std::string_view(imported_[file - sources_.count]);
}

void FragmentChecks::note_url(std::string_view url, std::size_t offset, bool is_link,
                              std::string_view folder, std::string_view base_document) {
  url = trimmed(url);
  const std::size_t hash = url.find('#');
  if (hash == std::string_view::npos) return;
  std::string target;
  std::string path;
  if (local_path_of(url, path)) {
    target = resolve_relative(folder, path);
  } else if (url.front() == '#' || url.front() == '?') {
    target = base_document.empty() ? name_ : std::string(base_document);
  } else {
    return;  // elsewhere: another site, or the server's root
  }
  if (!is_html_name(target)) return;
  const MemoryPage& text = *page_->page;
  const std::size_t line = text.line_at(offset);
  const LineOrigin& origin = (*page_->origins)[line];
  Request request;
  request.file = file_id(origin.file);
  request.url_size = static_cast<std::uint32_t>(url.size());
  request.line = origin.line;
  request.column = origin.generated ? (is_link ? origin.link_column : origin.image_column)
                                    : offset - text.line_start(line) + origin.shift + 1;
  if (target == name_) {
    own_.urls.append(url);
    own_.requests.push_back(request);
    return;
  }
  // Every page that imports the file asks the same.
  if (origin.file != 0 && !origin.generated &&
      !asked_.first_time(std::string(file_name(request.file)) + '\n' +
                         std::to_string(request.line) + '\n' + std::to_string(request.column) +
                         '\n' + target + '\n' + std::string(url))) {
    return;
  }
  Group& group = waiting_[target];
  group.urls.append(url);
  group.requests.push_back(request);
}

void FragmentChecks::end_page(std::vector<Finding>& findings) {
  const bool whole = !page_->page->too_large();
  answer(own_, name_, ids_, whole, findings);
  own_ = Group{};
  if (final_) {
    const auto waiting = waiting_.find(name_);
    if (waiting != waiting_.end()) {
      answer(waiting->second, name_, ids_, whole, findings);
      waiting_.erase(waiting);
    }
  }
  ids_.clear();
  page_ = nullptr;
}

void FragmentChecks::answer(const Group& group, std::string_view target, PageIds& ids, bool whole,
                            std::vector<Finding>& findings) const {
  std::size_t url_start = 0;
  for (const Request& request : group.requests) {
    const std::string_view url = std::string_view(group.urls).substr(url_start, request.url_size);
    url_start += request.url_size;
    const std::string parsed = parsed_fragment(url.substr(url.find('#') + 1));
    if (parsed.empty() || ids.contains(parsed)) continue;
    const std::string decoded = as_utf8(percent_decoded(parsed));
    // Past the page's limit its ids are not known.
    if (is_top(decoded) || ids.contains(decoded) || !whole) continue;
    Finding finding = line_finding(
        Check::missing_fragment, file_name(request.file), request.line, request.column,
        "'" + std::string(url) + "': " + std::string(target) + " has no id '" + decoded + "'");
    if (const std::optional<std::string_view> close = ids.close_to(decoded)) {
      finding.notes.push_back(same_ignoring_case(*close, decoded)
                                  ? "the page has '" + std::string(*close) +
                                        "': letter case counts in a fragment"
                                  : "did you mean '" + std::string(*close) + "'?");
    }
    findings.push_back(std::move(finding));
  }
}

bool FragmentChecks::read_from_disk(const std::string& path, std::string& text, bool& whole) {
  if (disk_.kind_of_path(path, true) != PathKind::file) return false;
  const std::unique_ptr<ReadableFile> file = disk_.open_for_reading(path);
  // A device or a file of /proc may give something else each time it is read, or nothing.
  if (!file || !file->info().is_regular || file->info().reading_has_effects) return false;
  text.clear();
  char buffer[65536];
  while (text.size() <= page_limit_) {
    const std::ptrdiff_t count = file->read(buffer, sizeof buffer);
    if (count < 0) return false;
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  whole = text.size() <= page_limit_;
  if (!whole) text.resize(page_limit_);
  return true;
}

void FragmentChecks::finish(const RemakePage& remake, std::vector<Finding>& findings) {
  if (waiting_.empty()) return;
  // The last source that makes a page writes it.
  std::unordered_map<std::string_view, std::size_t> maker;
  for (std::size_t i = 0; i < sources_.count; ++i) {
    if (std::optional<std::string> page = page_of(sources_.paths[i], separators_)) {
      const auto waiting = waiting_.find(*page);
      if (waiting != waiting_.end()) maker[waiting->first] = i;
    }
  }
  std::vector<std::string> targets;
  for (const auto& [target, group] : waiting_) targets.push_back(target);
  std::sort(targets.begin(), targets.end());
  PageIds ids;
  std::string text;
  for (const std::string& target : targets) {
    const auto waiting = waiting_.find(target);
    ids.clear();
    bool whole = true;
    bool known = false;
    const auto made = maker.find(waiting->first);
    if (made != maker.end()) {
      if (const std::optional<RemadePage> page = remake(made->second)) {
        for_each_start_tag_attribute(
            page->text, [&](const HtmlAttribute& attribute) { ids.add_attribute(attribute); });
        whole = page->whole;
        known = true;
      }
    }
    // A page the run does not make is served as it stands; one that is not there is a missing
    // file, which the link checks report.
    if (!known && read_from_disk(target, text, whole)) {
      for_each_start_tag_attribute(
          text, [&](const HtmlAttribute& attribute) { ids.add_attribute(attribute); });
      known = true;
    }
    if (known) answer(waiting->second, target, ids, whole, findings);
    maker.erase(waiting->first);
    waiting_.erase(waiting);
  }
}

}  // namespace vuq
