#pragma once

#include "directives/conversion.h"
#include "language/directive_line.h"

namespace vuq {

// Writes the argument as one page line, untouched.
void expand_exclude(const DirectiveLine& line, Conversion& conversion);

// Copies every line of the file the argument names into the page, as it is. The name is taken
// exactly as written, blanks and all, relative to the working directory.
void expand_import(const DirectiveLine& line, Conversion& conversion);

}  // namespace vuq
