#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "checker/findings.h"
#include "directives/line_loop.h"

namespace vuq {

// Where a line of a source stands, for the findings about it.
struct LinePlace {
  std::string_view path;
  std::size_t line = 0;
};

// The findings about one line of a source that the converter reads, from its text alone:
// directive names (misspelt, two on a line, text around one) and, on a directive line, its
// argument and fields. `found` is the directive the converter runs for the line (table.size for
// none), as find_directive gives it.
void check_line(std::string_view text, DirectiveTable table, std::size_t found,
                const LinePlace& place, std::vector<Finding>& findings);

// The directive name nearest to `word` by edit distance, letter case aside.
std::string_view nearest_directive_name(std::string_view word, DirectiveTable table);

}  // namespace vuq
