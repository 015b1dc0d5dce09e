#pragma once

#include <string_view>

namespace vuq {

// True when a path below the output directory names an ordinary file on Windows: no component
// is a device name (NUL, CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9, their forms with a
// superscript digit, CONIN$, CONOUT$), in any case, with any extension and with blanks before
// it or trailing dots or blanks; and no ':' anywhere, which would name a drive or an alternate
// data stream. Both "/" and "\\" separate components. Judged on the text alone.
bool is_valid_output_name(std::string_view path_below_output_directory);

}  // namespace vuq
