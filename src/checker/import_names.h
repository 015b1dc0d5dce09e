#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/findings.h"
#include "checker/line_checks.h"
#include "io/file_system.h"

namespace vuq {

// What the name of an import tells, apart from whether it opens: blanks kept around it, names
// that work on one system only, and names that read outside the site folder. Each folder whose
// names a spelling is looked for in is listed once a run, since a site may import many names
// from one large folder.
class ImportNames {
 public:
  explicit ImportNames(FileSystem& disk) : disk_(disk) {}

  // The name as the disk spells it, when it is there only in another letter case.
  std::optional<std::string> spelling_on_disk(std::string_view name);
  // The findings for the name of an import at `column` of the line at `place`; `read` when the
  // converter read it into the page.
  void check(std::string_view name, const LinePlace& place, std::size_t column, bool read,
             std::vector<Finding>& findings);

 private:
  struct Listing {
    std::vector<std::string> names;  // sorted
    // Each name in lower case with the name it stands for, sorted; made only when a name is
    // first looked for in another case, since most imports are spelt as on the disk.
    std::vector<std::pair<std::string, std::string>> by_lower_case;
  };
  Listing* listing_of(const std::string& folder);
  std::optional<std::string> find_spelling_on_disk(std::string_view name);

  FileSystem& disk_;
  std::map<std::string, std::optional<std::string>> spellings_;  // by import name
  std::map<std::string, std::optional<Listing>> listings_;       // by folder
};

}  // namespace vuq
