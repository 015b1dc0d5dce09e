#include "checker/html_references.h"

#include <algorithm>
#include <cstdint>

#include "checker/html_bytes.h"
#include "io/path_parts.h"

namespace vuq {
namespace {

constexpr std::uint32_t kBeyondUnicode = 0x110000;

// The named references that are decoded; every other name stays as text. A browser knows
// some two thousand, but links hold few beyond "&amp;". A name that needs no ';' is one that
// old pages wrote without it.
struct NamedReference {
  std::string_view name;
  bool needs_semicolon;
  std::string_view text;
};
constexpr NamedReference kNamedReferences[] = {
    {"amp", false, "&"}, {"AMP", false, "&"},         {"lt", false, "<"},    {"LT", false, "<"},
    {"gt", false, ">"},  {"GT", false, ">"},          {"quot", false, "\""}, {"QUOT", false, "\""},
    {"apos", true, "'"}, {"nbsp", false, "\xC2\xA0"},
};

// A numeric reference to 0x80..0x9F means the windows-1252 character of that byte, as old pages
// meant it; 0 where the code point stays as it is.
constexpr std::uint32_t kC1Replacements[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::uint32_t digit_value(char c) {
  if (is_ascii_digit(c)) return static_cast<std::uint32_t>(c - '0');
  return static_cast<std::uint32_t>(ascii_lower(c) - 'a' + 10);
}

void append_utf8(std::string& out, std::uint32_t code_point) {
  auto byte = [](std::uint32_t bits) {
    return static_cast<char>(static_cast<unsigned char>(bits));
  };
  if (code_point < 0x80) {
    out += byte(code_point);
  } else if (code_point < 0x800) {
    out += byte(0xC0 | (code_point >> 6));
    out += byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += byte(0xE0 | (code_point >> 12));
    out += byte(0x80 | ((code_point >> 6) & 0x3F));
    out += byte(0x80 | (code_point & 0x3F));
  } else {
    out += byte(0xF0 | (code_point >> 18));
    out += byte(0x80 | ((code_point >> 12) & 0x3F));
    out += byte(0x80 | ((code_point >> 6) & 0x3F));
    out += byte(0x80 | (code_point & 0x3F));
  }
}

// What a numeric reference to `value` stands for: no NUL, surrogate or number beyond Unicode
// reaches the page, and 0x80..0x9F read as windows-1252.
std::uint32_t numeric_reference_code_point(std::uint32_t value) {
  if (value == 0 || value >= kBeyondUnicode || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0xFFFD;
  }
  if (value >= 0x80 && value <= 0x9F && kC1Replacements[value - 0x80] != 0) {
    return kC1Replacements[value - 0x80];
  }
  return value;
}

// The numeric reference whose '#' is at `hash`. Returns the position after it, or `hash` when
// no digit follows, which leaves the '&' alone as text.
std::size_t decode_numeric_reference(std::string_view html, std::size_t hash, std::string& out) {
  std::size_t pos = hash + 1;
  const bool hex = pos < html.size() && (html[pos] == 'x' || html[pos] == 'X');
  if (hex) ++pos;
  const std::uint32_t base = hex ? 16 : 10;
  const std::size_t digits_begin = pos;
  std::uint32_t value = 0;
  while (pos < html.size() && (hex ? is_ascii_hex_digit(html[pos]) : is_ascii_digit(html[pos]))) {
    // Held at the first number beyond Unicode, so that any count of digits cannot overflow.
    value = std::min(value * base + digit_value(html[pos]), kBeyondUnicode);
    ++pos;
  }
  if (pos == digits_begin) {
    out += '&';
    return hash;
  }
  if (pos < html.size() && html[pos] == ';') ++pos;
  append_utf8(out, numeric_reference_code_point(value));
  return pos;
}

// The named reference whose name begins at `name_begin`. Returns the position after it, or
// `name_begin` when the name stays as text.
std::size_t decode_named_reference(std::string_view html, std::size_t name_begin,
                                   std::string& out) {
  for (const NamedReference& reference : kNamedReferences) {
    if (html.compare(name_begin, reference.name.size(), reference.name) != 0) continue;
    const std::size_t end = name_begin + reference.name.size();
    if (end < html.size() && html[end] == ';') {
      out += reference.text;
      return end + 1;
    }
    // Without its ';', a name followed by '=' or a letter or digit is part of a query string
    // ("?a=1&amp=2", "&ampx"), as old pages wrote them.
    if (reference.needs_semicolon ||
        (end < html.size() && (html[end] == '=' || is_ascii_alphanumeric(html[end])))) {
      break;
    }
    out += reference.text;
    return end;
  }
  out += '&';
  return name_begin;
}

}  // namespace

std::size_t decode_character_reference(std::string_view html, std::size_t ampersand,
                                       std::string& out) {
  const std::size_t next = ampersand + 1;
  if (next < html.size() && html[next] == '#') {
    const std::size_t end = decode_numeric_reference(html, next, out);
    return end == next ? next : end;
  }
  return decode_named_reference(html, next, out);
}

}  // namespace vuq
