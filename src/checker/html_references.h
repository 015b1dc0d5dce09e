#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vuq {

// The character reference in an attribute value whose '&' is at `ampersand`: appends what it
// stands for to `out` (UTF-8) and returns the position after what it took. What is no reference
// takes only the '&'; the bytes after it are then read as ordinary value bytes, which is what
// they are, since a reference never takes a quote, a '>' or white space.
//
// Numeric references are decoded as a browser decodes them (no NUL, surrogate or number beyond
// Unicode reaches the page; 0x80..0x9F read as windows-1252). Of the named ones only those that
// links hold are known: amp, lt, gt, quot (each also in capitals), apos and nbsp.
std::size_t decode_character_reference(std::string_view html, std::size_t ampersand,
                                       std::string& out);

}  // namespace vuq
