#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
  // Skips an attribute that names nothing.
  void add_attribute(const HtmlAttribute& attribute);
  bool empty() const { return spans_.empty(); }
  bool contains(std::string_view id);
  // An id that differs from `id` only in letter case or by an edit or two; none when no id is
  // that close.
  std::optional<std::string_view> close_to(std::string_view id) const;

 private:
  std::string text_;  // every id, one after the other
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::vector<std::string_view> sorted_;  // made at the first question
};

// Checks that the fragment of a local link ("gallery.html#rome", "#rome") names an id or an
// <a name> of the page it leads to, as that page will be written: a page of this run as the run
// makes it, any other HTML file as it stands on disk.
//
// Only the links that carry a fragment are kept, never a page's ids beyond the page: a link to
// the page being checked is answered from its ids; a link to another page waits, grouped by its
// target, until the page is made later in the run, or until finish() makes it again or reads it
// from disk. A link of an imported file waits once for each target, however many pages import it.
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
  // A link that waits for its target; its file's name and URL are kept by its group.
  struct Request {
    std::uint32_t file = 0;  // a source by its index, past them an imported file
    std::uint32_t url_size = 0;
    std::size_t line = 0;
    std::size_t column = 0;
  };
  struct Group {
    std::string urls;  // each request's URL, in order
    std::vector<Request> requests;
  };

  std::uint32_t file_id(std::size_t page_file);
  std::string_view file_name(std::uint32_t file) const;
  bool read_from_disk(const std::string& path, std::string& text, bool& whole);
  void answer(const Group& group, std::string_view target, PageIds& ids, bool whole,
              std::vector<Finding>& findings) const;

  SourcePaths sources_;
  std::string_view separators_;
  FileSystem& disk_;
  std::size_t page_limit_;
  std::vector<std::uint64_t> made_twice_;  // pages that more than one source makes, as hashes
  std::vector<std::string> imported_;      // the imported files that links wait from
  std::unordered_map<std::string, std::uint32_t> imported_index_;
  ShownOnce asked_;  // the links of imported files that wait, or were answered
  std::unordered_map<std::string, Group> waiting_;  // by target
  // Of the page being checked.
  const TracedPage* page_ = nullptr;
  std::string name_;
  bool final_ = false;  // no later source makes the page again
  std::vector<std::uint32_t> page_file_ids_;
  PageIds ids_;
  Group own_;  // its links to itself
};

}  // namespace vuq
