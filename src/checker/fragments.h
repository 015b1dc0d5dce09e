#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "checker/findings.h"
#include "checker/html_attributes.h"
#include "checker/page_links.h"
#include "converter/run_driver.h"
#include "io/file_system.h"

namespace vuq {

// A page of this run made again from its source: its text, and whether it is whole (not cut off
// at the page's limit).
struct RemadePage {
  std::string_view text;
  bool whole = true;
};

// Makes the page of the source with this index again; none when the converter makes no page of
// it. The text lives until the next call.
using RemakePage = std::function<std::optional<RemadePage>(std::size_t source)>;

// The ids of one page, and its <a name>s, which a fragment may name.
class PageIds {
 public:
  void clear();
  // Keeps the value of an id, on any element, and of an <a>'s name; passes over any other
  // attribute and an empty value.
  void add_attribute(const HtmlAttribute& attribute);
  // Sorts the ids at the first question after an add: most pages are never asked.
  bool contains(std::string_view id);
  // An id that differs from `id` only in letter case or by an edit or two; none when no id is
  // that close.
  std::optional<std::string_view> close_to(std::string_view id) const;

 private:
  std::string text_;  // every id, one after the other
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::vector<std::string_view> sorted_;  // made at the first question
};

// A link with a fragment, and where its finding would stand.
struct FragmentLink {
  std::uint32_t file = 0;  // a source by its index in the run, past them an imported file
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string_view url;
};

// The links that wait for their target, in memory that grows with them alone. A page of the run
// is known by its place among the run's pages (sorted by hash, as RunPages keeps them), so that
// it costs no name; a link is a few numbers and its URL, chained to the next link of its target.
class WaitingLinks {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // The run's pages as hashes (RunPages::hash_of), each with the index of its source; where
  // sources make one page, the last of them writes it.
  void set_run_pages(std::vector<std::pair<std::uint64_t, std::uint32_t>> pages);
  // The place of a page of the run, or kNone.
  std::uint32_t run_page(std::string_view page) const;
  std::uint32_t maker_of(std::uint32_t run_page) const { return makers_[run_page]; }

  // `run_page` kNone: the target is no page of the run, and is kept by its path.
  void add(std::uint32_t run_page, std::string_view target, const FragmentLink& link);
  // The links waiting for the target, in the order they came, which it then forgets. Their
  // URLs live until the next add.
  std::vector<FragmentLink> take(std::uint32_t run_page);
  std::vector<FragmentLink> take(const std::string& target);
  // The run pages that links wait for, and the other targets.
  std::vector<std::uint32_t> run_pages_waited_for() const;
  std::vector<std::string> other_targets() const;

 private:
  struct Slot {
    std::uint32_t next = kNone;  // the link that came before it, to the same target
    std::uint32_t file = 0;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::uint32_t url_start = 0;
    std::uint32_t url_size = 0;
  };

  std::vector<FragmentLink> take_chain(std::uint32_t& last);
  void compact_urls();

  std::vector<std::uint64_t> hashes_;  // sorted
  std::vector<std::uint32_t> makers_;
  std::vector<std::uint32_t> last_;  // of each run page: its latest link
  std::map<std::string, std::uint32_t> others_;
  std::vector<Slot> slots_;
  std::uint32_t free_ = kNone;  // slots of answered links, chained
  std::string urls_;
  std::size_t live_url_bytes_ = 0;
};

// Checks that the fragment of a local link ("gallery.html#rome", "#rome") names an id or an
// <a name> of the page it leads to, as that page will be written: a page of this run as the run
// makes it, any other HTML file as it stands on disk.
//
// Only the links that carry a fragment are kept, never a page's ids beyond the page: a link to
// the page being checked is answered from its ids; a link to another page waits until the page
// is made later in the run, or until finish() makes it again or reads it from disk. A link of an
// imported file waits once for each target, however many pages import it.
class FragmentChecks {
 public:
  FragmentChecks(SourcePaths sources, std::string_view separators, FileSystem& disk,
                 std::size_t page_limit);

  // Around the link checks of a page, which tell of every attribute and URL in their one pass
  // over it. `source` is the index of the page's source in the run's sources.
  void begin_page(const TracedPage& page, std::string_view name, std::size_t source);
  void note_attribute(const HtmlAttribute& attribute) { ids_.add_attribute(attribute); }
  // A URL of the page: `offset` where its value stands, `folder` what a relative one resolves
  // from, `base_document` what a fragment alone leads to (empty: the page itself).
  void note_url(std::string_view url, std::size_t offset, bool is_link, std::string_view folder,
                std::string_view base_document);
  // Answers the links to this page: its own, and those of pages before that wait for it.
  void end_page(std::vector<Finding>& findings);

  // Answers every link still waiting: its target page made again, or read from disk.
  void finish(const RemakePage& remake, std::vector<Finding>& findings);

 private:
  void know_run_pages();
  std::uint32_t file_id(std::size_t page_file);
  std::string_view file_name(std::uint32_t file) const;
  bool read_from_disk(const std::string& path, std::string& text, bool& whole);
  void answer(const std::vector<FragmentLink>& links, std::string_view target, PageIds& ids,
              bool whole, std::vector<Finding>& findings) const;

  SourcePaths sources_;
  std::string_view separators_;
  FileSystem& disk_;
  std::size_t page_limit_;
  std::vector<std::string> imported_;  // the imported files that links stand in
  std::unordered_map<std::string, std::uint32_t> imported_index_;
  ShownOnce asked_;  // the links of imported files that wait, or were answered
  WaitingLinks waiting_;
  bool run_pages_known_ = false;  // waiting_ knows the pages of the run
  // Of the page being checked.
  const TracedPage* page_ = nullptr;
  std::string name_;
  std::uint32_t run_page_ = WaitingLinks::kNone;
  bool final_ = false;  // no later source makes the page again
  std::vector<std::uint32_t> page_file_ids_;
  PageIds ids_;
  std::vector<FragmentLink> own_;  // its links to itself, their URLs in own_urls_ one after another
  std::string own_urls_;
};

}  // namespace vuq
