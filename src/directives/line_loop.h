#pragma once

#include <cstddef>

#include "directives/conversion.h"
#include "io/channels.h"
#include "io/line_reader.h"

namespace vuq {

// The directives a source may name, in search order: a line that holds several names belongs
// to the first of them in the table, wherever they stand in the line.
struct DirectiveTable {
  const Directive* entries;
  std::size_t size;
};

// Converts one line of a source: an ordinary line is copied to the page, a directive line is
// reported and handed to its directive.
void convert_line(const SourceLine& line, DirectiveTable table, Conversion& conversion);

// Converts one source: ordinary lines are copied to the page, directive lines are reported and
// handed to their directive. Stops early when the page fails or a read fails.
ReadOutcome convert_lines(ByteSource& source, DirectiveTable table, Conversion& conversion);

}  // namespace vuq
