#pragma once

#include "directives/conversion.h"
#include "language/directive_line.h"

namespace vuq {

// Expands VUQ_Foto_Link(link$, image$, class, per_row, total) into an anchor line and an image
// line for each of the pictures 1 to total, indented like the directive line.
void expand_photo_list(const DirectiveLine& line, Conversion& conversion);

}  // namespace vuq
