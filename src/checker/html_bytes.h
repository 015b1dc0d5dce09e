#pragma once

namespace vuq {

// The classes of bytes that the HTML tokenizer and its character references tell apart. The
// document is read as bytes, so only ASCII belongs to any of them.

constexpr bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool is_ascii_hex_digit(char c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr bool is_ascii_alphanumeric(char c) { return is_ascii_alpha(c) || is_ascii_digit(c); }

// A carriage return never reaches the states: it is read as a line feed.
constexpr bool is_html_whitespace(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == ' ';
}

}  // namespace vuq
