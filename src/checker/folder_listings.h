#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "io/file_system.h"

namespace vuq {

// The names of one folder, as the disk spells them, packed in one buffer: a site's folders may
// hold tens of thousands of names.
class FolderListing {
 public:
  // Names are added one by one, then sorted once before the first question.
  void add(std::string_view name);
  void sort();

  // Byte for byte, as a web server that counts letter case compares names.
  bool holds(std::string_view name) const;
  // The name the folder holds in another letter case (A to Z only), the first in byte order;
  // none when it holds none.
  std::optional<std::string> other_case(std::string_view name);
  // How many names it keeps, for the bound on memory.
  std::size_t size() const { return names_.size() + by_lower_case_.size(); }

 private:
  // Where a name stands in a buffer of names.
  struct Span {
    std::size_t start;
    std::size_t length;
  };
  std::string_view name_at(const Span& span) const {
    return {bytes_.data() + span.start, span.length};
  }
  std::string_view lower_at(const Span& span) const {
    return {lower_bytes_.data() + span.start, span.length};
  }

  std::string bytes_;        // the names, one after another
  std::vector<Span> names_;  // in the names' byte order, once sorted
  // The names with A to Z in lower case, at the same places as in bytes_, and the names in their
  // order; made only when a name is first looked for in another case, since most names are spelt
  // as on the disk.
  std::string lower_bytes_;
  std::vector<Span> by_lower_case_;
};

// Where a path is on the disk, told from the listings of the folders on its way.
struct PathOnDisk {
  bool exact = false;  // each component there, spelt byte for byte
  // When it is there only in other letter cases: the path as the disk spells it.
  std::optional<std::string> other_case;
};

// The listings of the folders a run looks in, each read once and kept, so that a site's many
// links and imports cost no question to the disk each. The listings kept hold at most a bound of
// names; past it the folder used longest ago is dropped, and listed again when asked for.
class FolderListings {
 public:
  static constexpr std::size_t kMostNames = std::size_t{1} << 18;

  explicit FolderListings(FileSystem& disk, std::size_t most_names = kMostNames)
      : disk_(disk), most_names_(most_names) {}

  // The listing of `folder`, named as the disk spells it; none when it is no folder that can be
  // listed. Valid until the next call.
  FolderListing* listing_of(const std::string& folder);

  // `path` below the folder `start` (which is taken as it stands), its components split at any
  // of `separators`. "." and empty components are passed over; a ".." takes back the component
  // before it, as a browser does, or climbs above the start without being looked for. A path
  // that ends with a separator is there only as a folder.
  // Without `other_cases`, a path that is not there byte for byte is taken as missing at once,
  // which is all that most questions need.
  PathOnDisk look_up(const std::string& start, std::string_view path, std::string_view separators,
                     bool other_cases = true);

 private:
  struct Kept {
    std::string folder;
    std::optional<FolderListing> listing;  // none when the folder cannot be listed
  };
  void keep_within_bound();

  FileSystem& disk_;
  std::size_t most_names_;
  std::size_t names_kept_ = 0;
  std::list<Kept> kept_;  // the folder used last first
  std::unordered_map<std::string, std::list<Kept>::iterator> by_folder_;
};

}  // namespace vuq
