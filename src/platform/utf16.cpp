#include "platform/utf16.h"

#include <cstddef>
#include <cstdint>

namespace vuq {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// The bounds of the byte after a lead byte that keep the sequence well formed: they exclude
// overlong forms, surrogates and values above U+10FFFF.
struct Lead {
  std::size_t length = 0;  // 0: the byte cannot begin a sequence
  std::uint8_t second_low = 0x80;
  std::uint8_t second_high = 0xBF;
};

Lead lead_of(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  if (byte >= 0xF1 && byte <= 0xF3) return {4};
  return {};
}

void append_code_point(std::u16string& text, std::uint32_t code_point) {
  if (code_point < 0x10000) {
    text.push_back(static_cast<char16_t>(code_point));
  } else {
    code_point -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
  }
}

}  // namespace

std::u16string utf16_from_utf8(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    if (byte < 0x80) {
      text.push_back(byte);
      ++at;
      continue;
    }
    const Lead lead = lead_of(byte);
    if (lead.length == 0) {
      text.push_back(kReplacement);
      ++at;
      continue;
    }
    std::uint32_t code_point = byte & (0xFFu >> (lead.length + 1));
    std::size_t taken = 1;
    for (; taken < lead.length && at + taken < bytes.size(); ++taken) {
      const auto next = static_cast<std::uint8_t>(bytes[at + taken]);
      const std::uint8_t low = taken == 1 ? lead.second_low : 0x80;
      const std::uint8_t high = taken == 1 ? lead.second_high : 0xBF;
      if (next < low || next > high) break;
      code_point = (code_point << 6) | (next & 0x3Fu);
    }
    // A sequence cut short is one replacement for the bytes it took; the byte that cut it
    // begins whatever comes next.
    if (taken == lead.length) {
      append_code_point(text, code_point);
    } else {
      text.push_back(kReplacement);
    }
    at += taken;
  }
  return text;
}

}  // namespace vuq
