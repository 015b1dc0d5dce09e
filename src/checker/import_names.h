#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/findings.h"
#include "checker/folder_listings.h"
#include "checker/line_checks.h"
#include "io/file_system.h"

namespace vuq {

// What the name of an import tells, apart from whether it opens: blanks kept around it, names
// that work on one system only, and names that read outside the site folder. Each folder whose
// names a spelling is looked for in is listed once a run, since a site may import many names
// from one large folder.
class ImportNames {
 public:
  explicit ImportNames(FileSystem& disk) : disk_(disk), listings_(disk) {}

  // The listings it looks for spellings in, shared with every check that asks what is there.
  FolderListings& listings() { return listings_; }

  // The name as the disk spells it, when it is there only in another letter case.
  std::optional<std::string> spelling_on_disk(std::string_view name);
  // The findings for the name of an import at `column` of the line at `place`; `read` when the
  // converter read it into the page.
  void check(std::string_view name, const LinePlace& place, std::size_t column, bool read,
             std::vector<Finding>& findings);

 private:
  FileSystem& disk_;
  FolderListings listings_;
  std::map<std::string, std::optional<std::string>> spellings_;  // by import name
};

}  // namespace vuq
