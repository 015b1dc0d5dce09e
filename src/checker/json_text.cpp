/*
 * Turns arbitrary bytes into a quoted JSON string that is valid UTF-8. append_json_string walks
 * the bytes: ASCII is copied, backslash-escaped or, for control bytes, escaped by
 * append_escaped_control, and each byte from 0x80 up is checked by utf8_sequence_length. A
 * well-formed sequence is copied whole; any other byte becomes U+FFFD on its own, and the scan
 * resumes at the next byte.
 */
#include "checker/json_text.h"

#include <cstddef>
#include <cstdint>

namespace vuq {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 when there is none:
// no overlong form, no surrogate, nothing past U+10FFFF.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length = 0;
  // The range allowed for the second byte; it is narrowed below for the leads where overlong
  // forms, surrogates or values past U+10FFFF would show there.
  std::uint8_t second_low = 0x80;
  std::uint8_t second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input counts as ill-formed, so its lead becomes U+FFFD.
  if (bytes.size() - at < length) return 0;
  if (byte(at + 1) < second_low || byte(at + 1) > second_high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

void append_escaped_control(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  constexpr std::string_view kHex = "0123456789abcdef";
  out += "\\u00";
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0xF]);
}

}  // namespace

void append_json_string(std::string& out, std::string_view bytes) {
  out.push_back('"');
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte >= 0x80) {
      const std::size_t length = utf8_sequence_length(bytes, at);
      if (length == 0) {
        out += kReplacementCharacter;
        // Only this byte is replaced; a continuation byte after it is no valid lead, so it gets a
        // U+FFFD of its own.
        ++at;
      } else {
        out.append(bytes.substr(at, length));
        at += length;
      }
      continue;
    }
    if (byte < 0x20) {
      append_escaped_control(out, byte);
    } else if (byte == '"' || byte == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(byte));
    } else {
      out.push_back(static_cast<char>(byte));
    }
    ++at;
  }
  out.push_back('"');
}

}  // namespace vuq
