#pragma once

#include "directives/line_loop.h"

namespace vuq {

// The four directives of the language, in the order a line is searched for them.
DirectiveTable directive_table();

}  // namespace vuq
