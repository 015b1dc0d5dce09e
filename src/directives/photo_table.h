#pragma once

#include "directives/conversion.h"
#include "language/directive_line.h"

namespace vuq {

// Expands VUQ_Link_Foto_Tab(link$, image$, table_class, image_class, per_row, total) into a
// table of the pictures 1 to total, per_row cells to a row. The table stands at the directive
// line's indentation; rows are 8 blanks deeper, cells 16, links 24 and images 32.
void expand_photo_table(const DirectiveLine& line, Conversion& conversion);

}  // namespace vuq
