#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "directives/outcome.h"
#include "directives/report.h"
#include "site/incremental_build.h"

namespace vuq {

// A warning or an error of a conversion as the build prints it, where it comes from first:
// "trips/alps.txt:3:12: error: File parts/nav.inc not found". A place without a line is the
// source as a whole, one without a column the whole line.
std::string diagnostic_line(const Outcome& outcome);

// What one conversion told: its warnings and errors as lines to print, and whether the source
// itself or its page failed, so that the page it wrote is not whole. A failed directive (an
// import not found) still gives the page that vuq2html gives.
class ConversionOutcomes final : public OutcomeListener {
 public:
  void heard(const Outcome& outcome) override;
  void clear() {
    lines.clear();
    page_failed = false;
  }

  std::vector<std::string> lines;
  bool page_failed = false;
};

struct BuildCounts {
  std::size_t pages = 0;
  std::size_t converted = 0;
  std::size_t up_to_date = 0;
  std::size_t removed = 0;
  std::int32_t errors = 0;
  std::int32_t warnings = 0;
};

// "converted trips/alps.txt -> HTML/trips/alps.html"
std::string converted_line(std::string_view source, std::string_view page);
// The line of a page that was not replaced: the old one, if any, stands.
std::string not_converted_line(std::string_view source, std::string_view page);
// What became of a page of the last build whose source is gone, removed or not:
// "removed HTML/x.html", "kept HTML/x.html: changed since it was written".
std::string gone_page_line(std::string_view page, GonePage gone);
// The line of a state that could not be written: the next build converts every page.
std::string state_not_written_line();
// "12 pages: 12 converted, 0 up to date, 0 removed; 0 errors, 2 warnings"
std::string summary_line(const BuildCounts& counts);

}  // namespace vuq
