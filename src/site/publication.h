#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"

namespace vuq {

// The list that a publish keeps in the folder it writes to: the files it put there.
inline constexpr std::string_view kPublishedListName = ".vuq2html-published";

// One file of the published copy: where it goes below the folder, and either the file of the
// site it copies or, where `from` is empty, its bytes.
struct PublishedFile {
  std::string path;  // from the folder, "/" between folders
  std::string from;  // from the site folder
  std::string bytes;
};

// The index.html at the top of a published copy whose site has none: it leads to HTML/index.html,
// by itself where the browser follows a meta refresh, else by its link.
std::string_view top_index_page();

// What one publish did.
struct PublishCounts {
  std::size_t copied = 0;
  std::size_t unchanged = 0;
  std::size_t removed = 0;
  std::vector<std::string> foreign;      // in the way, not put there by a publish: left alone
  std::vector<std::string> not_written;  // could not be read, written or renamed into place
  bool list_written = false;
};

// Writes the files into `folder` (made where missing): a file whose bytes are there already is
// left as it is, so that its time stamp stays; any other is written under a temporary name and
// renamed into place, so that a web server serving the folder meanwhile finds the old file or
// the new one whole. A file of an earlier publish (by the list in the folder) that is no longer
// among them is removed, and so is a folder it leaves empty; a file the list does not name is
// never written over nor removed. Then
// the list names the files of this publish (and those of the earlier one that could not be
// removed). A list that cannot be read is taken as none: nothing is removed.
PublishCounts publish_files(FileSystem& files, const std::string& folder,
                            const std::vector<PublishedFile>& published);

}  // namespace vuq
