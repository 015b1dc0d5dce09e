/*
 * Checks that a link with a #fragment leads to an id that its target page has. For each page, the
 * checker calls begin_page, then note_url for each URL the page holds, then end_page. Links to the
 * page itself are answered at end_page against the page's ids. Links to other pages wait in
 * WaitingLinks, kept either by the run page that makes the target or by the target's name. The
 * last source that makes a run page answers that page's links when the page ends, and finish
 * answers the rest from remade pages or from the pages on disk. A fragment matches when it matches
 * an id either as the browser parses it or once percent-decoded and read as UTF-8.
 */
#include "checker/fragments.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "checker/page_names.h"
#include "io/path_parts.h"

namespace vuq {
namespace {

// In page_file_ids_, marks a file of the page whose id has not been looked up yet.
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
  // Any byte that is not a hex digit gives -1, which percent_decoded takes to mean no escape.
  return -1;
}

// The fragment as a browser's URL parser keeps it: tabs and line ends dropped, blanks, quotes,
// angle brackets, backquotes, control bytes and every byte past ASCII percent-encoded.
std::string parsed_fragment(std::string_view fragment) {
  // Each encoded byte becomes '%' and two upper-case hex digits: a blank (0x20) gives "%20", the
  // byte 0xC3 gives "%C3".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string parsed;
  for (char byte : fragment) {
    const auto value = static_cast<unsigned char>(byte);
    // Tabs and line ends are dropped, not encoded.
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
    // A '%' counts only when two hex digits follow it: "%41" becomes "A", while "%4g" and a '%' at
    // the end stay as they are.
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
    // These bounds hold only for the first byte after the lead, and they are reset to 80..BF after
    // it. The narrower bounds for E0, ED, F0 and F4 rule out overlong forms, surrogates and code
    // points past U+10FFFF.
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead <= 0x7F) {
      text.push_back(bytes[at++]);
      continue;
    }
    // A lead byte of 80..C1 or F5..FF leaves needed at 0, so it is replaced on its own.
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
    // Skips the lead byte and the continuation bytes that fitted. A byte that broke the sequence
    // is read again as a lead, so "\xE2\x82A" gives one U+FFFD and then "A".
    at += 1 + seen;
  }
  return text;
}

bool is_top(std::string_view fragment) {
  // "top" in any letter case.
  return fragment.size() == 3 && same_ignoring_case(fragment, "top");
}

// Pages are served as HTML by their extension; a fragment of any other file is the browser's
// business with that file.
bool is_html_name(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  // A dot in a folder name, as in "v1.2/page", is no extension; a name without a dot is not HTML.
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return false;
  const std::string_view extension = path.substr(dot + 1);
  return same_ignoring_case(extension, "html") || same_ignoring_case(extension, "htm");
}

// Edits (a byte put in, taken out or changed) from a to b, or more than `most` when there are
// more.
std::size_t edits_between(std::string_view a, std::string_view b, std::size_t most) {
  const std::size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  // When the sizes differ by more than `most`, at least that many more edits are needed, so no
  // table is filled.
  if (apart > most) return most + 1;
  // One row of the edit-distance table, reused for each row: row[j] holds the edits from the first
  // i bytes of a to the first j bytes of b.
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
    // No later row can hold a value below this row's least, so once that least passes `most`, the
    // result does too.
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
  // An id of any element counts, and a name only on an a element; empty values are skipped.
  const bool names =
      attribute.name == "id" || (attribute.name == "name" && attribute.element == "a");
  if (!names || attribute.value.empty()) return;
  spans_.emplace_back(text_.size(), attribute.value.size());
  text_.append(attribute.value);
}

bool PageIds::contains(std::string_view id) {
  // The views point into text_, which may move when another id is appended, so the sorted list is
  // rebuilt whenever ids were added since it was last made.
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
    // An id that differs only in letter case is returned at once, ahead of any candidate found
    // earlier by edits.
    if (same_ignoring_case(candidate, id)) return candidate;
    if (most == 0) continue;
    const std::size_t edits = edits_between(id, candidate, most);
    // Strictly fewer edits: of candidates at equal distance, the first one added is kept.
    if (edits < nearest_edits) {
      nearest_edits = edits;
      nearest = candidate;
    }
  }
  return nearest;
}

void WaitingLinks::set_run_pages(std::vector<std::pair<std::uint64_t, std::uint32_t>> pages) {
  // Sorted by hash, and of a hash the last source first, which unique then keeps.
  std::stable_sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
    return a.first < b.first || (a.first == b.first && a.second > b.second);
  });
  pages.erase(std::unique(pages.begin(), pages.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              pages.end());
  // hashes_ and makers_ run side by side: a run page's number is its index in them, and last_
  // gives each run page the head of an empty chain.
  hashes_.clear();
  makers_.clear();
  for (const auto& [hash, maker] : pages) {
    hashes_.push_back(hash);
    makers_.push_back(maker);
  }
  last_.assign(hashes_.size(), kNone);
}

std::uint32_t WaitingLinks::run_page(std::string_view page) const {
  // Binary search on the hash of the name; the name itself is not compared.
  const auto found = std::lower_bound(hashes_.begin(), hashes_.end(), RunPages::hash_of(page));
  if (found == hashes_.end() || *found != RunPages::hash_of(page)) return kNone;
  return static_cast<std::uint32_t>(found - hashes_.begin());
}

void WaitingLinks::add(std::uint32_t run_page, std::string_view target, const FragmentLink& link) {
  // Compacts when urls_ holds more than twice the bytes still waiting plus 64 KiB: with 60000
  // bytes waiting, compaction comes past 185536 bytes.
  if (urls_.size() > 2 * live_url_bytes_ + 65536) compact_urls();
  // Slots hold 32-bit offsets and sizes, and kNone marks the end of a chain.
  if (urls_.size() + link.url.size() > 0xFFFFFFFFU || slots_.size() >= kNone) {
    throw std::bad_alloc();  // beyond what a slot can point at
  }
  // A target outside the run is kept in others_ by its name; emplace makes it an empty chain the
  // first time and leaves an existing entry alone. Each chain is linked newest first, with each
  // slot's next pointing at the slot added before it.
  std::uint32_t& last =
      run_page == kNone ? others_.emplace(target, kNone).first->second : last_[run_page];
  // A slot on the free list is reused before the vector grows.
  std::uint32_t slot = free_;
  if (slot == kNone) {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    free_ = slots_[slot].next;
  }
  slots_[slot] = Slot{last,
                      link.file,
                      link.line,
                      link.column,
                      static_cast<std::uint32_t>(urls_.size()),
                      static_cast<std::uint32_t>(link.url.size())};
  urls_.append(link.url);
  live_url_bytes_ += link.url.size();
  last = slot;
}

std::vector<FragmentLink> WaitingLinks::take_chain(std::uint32_t& last) {
  std::vector<FragmentLink> links;
  // Walks from newest to oldest and gives each slot back to the free list; the reverse below
  // returns the links in the order they were added.
  for (std::uint32_t slot = last; slot != kNone;) {
    const Slot& taken = slots_[slot];
    links.push_back({taken.file, taken.line, taken.column,
                     std::string_view(urls_).substr(taken.url_start, taken.url_size)});
    // Lowering the count of live bytes lets the next add tell how much of urls_ is gaps.
    live_url_bytes_ -= taken.url_size;
    const std::uint32_t before = taken.next;
    slots_[slot].next = free_;
    free_ = slot;
    slot = before;
  }
  last = kNone;
  std::reverse(links.begin(), links.end());
  return links;
}

std::vector<FragmentLink> WaitingLinks::take(std::uint32_t run_page) {
  return take_chain(last_[run_page]);
}

std::vector<FragmentLink> WaitingLinks::take(const std::string& target) {
  const auto found = others_.find(target);
  if (found == others_.end()) return {};
  std::vector<FragmentLink> links = take_chain(found->second);
  // Erased, so that other_targets no longer lists the target.
  others_.erase(found);
  return links;
}

std::vector<std::uint32_t> WaitingLinks::run_pages_waited_for() const {
  std::vector<std::uint32_t> pages;
  for (std::uint32_t page = 0; page < last_.size(); ++page) {
    if (last_[page] != kNone) pages.push_back(page);
  }
  return pages;
}

std::vector<std::string> WaitingLinks::other_targets() const {
  std::vector<std::string> targets;
  for (const auto& [target, last] : others_) targets.push_back(target);
  return targets;
}

// The URLs of answered links leave gaps; past as many bytes again as those still waiting, the
// waiting ones are moved together.
void WaitingLinks::compact_urls() {
  // Only the URLs of slots on a live chain are copied, each slot re-pointed at its new place; the
  // bytes of freed slots are dropped.
  std::string kept;
  kept.reserve(live_url_bytes_);
  const auto move_chain = [&](std::uint32_t slot) {
    for (; slot != kNone; slot = slots_[slot].next) {
      Slot& link = slots_[slot];
      const std::size_t start = kept.size();
      kept.append(urls_, link.url_start, link.url_size);
      link.url_start = static_cast<std::uint32_t>(start);
    }
  };
  for (const std::uint32_t last : last_) move_chain(last);
  for (const auto& [target, last] : others_) move_chain(last);
  urls_ = std::move(kept);
}

FragmentChecks::FragmentChecks(SourcePaths sources, std::string_view separators, FileSystem& disk,
                               std::size_t page_limit)
    : sources_(sources), separators_(separators), disk_(disk), page_limit_(page_limit) {}

// A site without links to other pages' fragments needs no table of its pages.
void FragmentChecks::know_run_pages() {
  // Built on the first link to another page, and only once.
  if (run_pages_known_) return;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> pages;
  for (std::size_t i = 0; i < sources_.count; ++i) {
    // A source whose page_of gives no page has no run page.
    if (std::optional<std::string> page = page_of(sources_.paths[i], separators_)) {
      pages.emplace_back(RunPages::hash_of(*page), static_cast<std::uint32_t>(i));
    }
  }
  waiting_.set_run_pages(std::move(pages));
  run_pages_known_ = true;
}

void FragmentChecks::begin_page(const TracedPage& page, std::string_view name, std::size_t source) {
  page_ = &page;
  name_ = std::string(name);
  run_page_ = waiting_.run_page(name);
  // Of the sources that make one page, the last writes it: the links that wait for the page are
  // answered by that one.
  final_ = run_page_ != WaitingLinks::kNone && waiting_.maker_of(run_page_) == source;
  // One entry for each file of the page. File 0 is the source itself and takes the source's
  // number; the others are numbered by file_id on first use.
  page_file_ids_.assign(page.files->size(), kNoFile);
  page_file_ids_[0] = static_cast<std::uint32_t>(source);
  ids_.clear();
  own_.clear();
  own_urls_.clear();
}

// Sources keep the numbers 0 to count-1, and imported files follow in the order first seen across
// all pages, so one imported file has one id in every page: with 10 sources, the first imported
// file is 10.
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
  // The reverse of file_id.
  return file < sources_.count ? std::string_view(sources_.paths[file])
                               : std::string_view(imported_[file - sources_.count]);
}

namespace {

// Line and column numbers past 32 bits stand at the last one: no page within the checker's
// limit has so many.
std::uint32_t narrowed(std::size_t number) {
  return static_cast<std::uint32_t>(std::min<std::size_t>(number, 0xFFFFFFFFU));
}

}  // namespace

void FragmentChecks::note_url(std::string_view url, std::size_t offset, bool is_link,
                              std::string_view folder, std::string_view base_document) {
  // Trims the blanks around the URL, as a browser does.
  url = trimmed(url);
  const std::size_t hash = url.find('#');
  if (hash == std::string_view::npos) return;
  // The top of any page is there, whatever the page holds.
  const std::string parsed = parsed_fragment(url.substr(hash + 1));
  // A bare "page.html#" asks for no fragment.
  if (parsed.empty() || is_top(as_utf8(percent_decoded(parsed)))) return;
  std::string target;
  std::string path;
  // A local path is resolved against the page's folder. "#x" or "?q#x" refers to the base
  // document, or to the page itself when there is none.
  if (local_path_of(url, path)) {
    target = resolve_relative(folder, path);
  } else if (url.front() == '#' || url.front() == '?') {
    target = base_document.empty() ? name_ : std::string(base_document);
  } else {
    return;  // elsewhere: another site, or the server's root
  }
  // Only pages are checked: "doc.pdf#page=2" is left alone.
  if (!is_html_name(target)) return;
  const MemoryPage& text = *page_->page;
  // The byte offset is mapped to a line of the page, then through its origin to a line of a source
  // file. On a generated line, the link's column is that of the link or picture in the source; on
  // other lines it is the offset within the line plus the shift, counted from 1, so 3 bytes in
  // with a shift of 0 gives column 4.
  const std::size_t line = text.line_at(offset);
  const LineOrigin& origin = (*page_->origins)[line];
  FragmentLink link;
  link.file = file_id(origin.file);
  link.line = narrowed(origin.line);
  link.column = narrowed(origin.generated ? (is_link ? origin.link_column : origin.image_column)
                                          : offset - text.line_start(line) + origin.shift + 1);
  // A view of the caller's text: add copies it for waiting links, and for links to the page itself
  // it is re-pointed into own_urls_ at end_page.
  link.url = url;
  if (target == name_) {
    own_urls_.append(url);
    own_.push_back(link);
    return;
  }
  // Every page that imports the file asks the same.
  if (origin.file != 0 && !origin.generated &&
      !asked_.first_time(std::string(file_name(link.file)) + '\n' + std::to_string(link.line) +
                         '\n' + std::to_string(link.column) + '\n' + target + '\n' +
                         std::string(url))) {
    return;
  }
  know_run_pages();
  waiting_.add(waiting_.run_page(target), target, link);
}

void FragmentChecks::end_page(std::vector<Finding>& findings) {
  // When the page was cut off at its limit, its ids are not all known, and no fragment is reported
  // missing.
  const bool whole = !page_->page->too_large();
  std::size_t start = 0;
  // The URLs were appended to own_urls_ in the order the links were added, so their sizes locate
  // each link's URL in turn.
  for (FragmentLink& link : own_) {
    const std::size_t size = link.url.size();
    link.url = std::string_view(own_urls_).substr(start, size);
    start += size;
  }
  answer(own_, name_, ids_, whole, findings);
  // Only the last source that makes the page takes its waiting links; an earlier source of the
  // same page leaves them waiting.
  if (final_) answer(waiting_.take(run_page_), name_, ids_, whole, findings);
  ids_.clear();
  own_.clear();
  own_urls_.clear();
  page_ = nullptr;
}

void FragmentChecks::answer(const std::vector<FragmentLink>& links, std::string_view target,
                            PageIds& ids, bool whole, std::vector<Finding>& findings) const {
  for (const FragmentLink& link : links) {
    // Every link kept holds a '#', since note_url returns before keeping one without it.
    const std::string parsed = parsed_fragment(link.url.substr(link.url.find('#') + 1));
    // The parsed form is tried first, then the decoded one; either one matching is enough.
    if (parsed.empty() || ids.contains(parsed)) continue;
    const std::string decoded = as_utf8(percent_decoded(parsed));
    // Past the page's limit its ids are not known.
    if (is_top(decoded) || ids.contains(decoded) || !whole) continue;
    Finding finding = line_finding(
        Check::missing_fragment, file_name(link.file), link.line, link.column,
        "'" + std::string(link.url) + "': " + std::string(target) + " has no id '" + decoded + "'");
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
  // The path is followed through links, and only a regular file is read.
  if (disk_.kind_of_path(path, true) != PathKind::file) return false;
  const std::unique_ptr<ReadableFile> file = disk_.open_for_reading(path);
  // A device or a file of /proc may give something else each time it is read, or nothing.
  if (!file || !file->info().is_regular || file->info().reading_has_effects) return false;
  text.clear();
  std::vector<char> buffer(65536);
  // Reads until the text is at least one byte past the limit, so a page of exactly the limit
  // counts as whole while a longer one does not.
  while (text.size() <= page_limit_) {
    const std::ptrdiff_t count = file->read(buffer.data(), buffer.size());
    // A failed read counts as a page that cannot be read.
    if (count < 0) return false;
    if (count == 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(count));
  }
  whole = text.size() <= page_limit_;
  if (!whole) text.resize(page_limit_);
  return true;
}

void FragmentChecks::finish(const RemakePage& remake, std::vector<Finding>& findings) {
  // One PageIds serves every page: collect clears it before gathering each page's attributes.
  PageIds ids;
  const auto collect = [&](std::string_view text) {
    ids.clear();
    for_each_start_tag_attribute(
        text, [&](const HtmlAttribute& attribute) { ids.add_attribute(attribute); });
  };
  std::string text;
  bool whole = true;
  // Each run page that still has links waiting is answered from the page that remake gives, or
  // else from the page on disk.
  for (const std::uint32_t page : waiting_.run_pages_waited_for()) {
    const std::size_t source = waiting_.maker_of(page);
    const std::string target = page_of(sources_.paths[source], separators_).value_or("");
    if (const std::optional<RemadePage> made = remake(source)) {
      collect(made->text);
      answer(waiting_.take(page), target, ids, made->whole, findings);
    } else if (read_from_disk(target, text, whole)) {
      // The converter makes no page of the source: the one on disk stays.
      collect(text);
      answer(waiting_.take(page), target, ids, whole, findings);
    } else {
      // With neither, the links are dropped without a finding.
      waiting_.take(page);
    }
  }
  // A page the run does not make is served as it stands; one that is not there is a missing
  // file, which the link checks report.
  for (const std::string& target : waiting_.other_targets()) {
    const std::vector<FragmentLink> links = waiting_.take(target);
    // A target that cannot be read gives no finding here.
    if (read_from_disk(target, text, whole)) {
      collect(text);
      answer(links, target, ids, whole, findings);
    }
  }
}

}  // namespace vuq
