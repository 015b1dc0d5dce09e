#pragma once

#include <string>
#include <string_view>

namespace vuq {

// The UTF-16 text of UTF-8 bytes. Each maximal run of bytes that cannot begin or continue a
// well-formed UTF-8 sequence (a stray byte, a cut-off sequence, an overlong form, a surrogate,
// a value above U+10FFFF) becomes one U+FFFD, so every byte of the input is accounted for and
// the text after it comes through unchanged.
std::u16string utf16_from_utf8(std::string_view bytes);

}  // namespace vuq
