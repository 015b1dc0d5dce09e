#pragma once

#include <string>
#include <string_view>

namespace vuq {

// The UTF-16 text of UTF-8 bytes. Bytes that do not form a well-formed UTF-8 sequence become
// U+FFFD: one for each byte that can begin no sequence (a stray continuation byte, C0, C1, F5
// to FF) or that a well-formed sequence cannot hold (the second byte of an overlong form, a
// surrogate or a value above U+10FFFF), and one for a sequence cut short, by the end or by a
// byte that cannot continue it. Every byte of the input is accounted for, and the text after
// it comes through unchanged.
std::u16string utf16_from_utf8(std::string_view bytes);

}  // namespace vuq
