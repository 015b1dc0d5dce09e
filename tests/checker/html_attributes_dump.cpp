// Prints the start tag attributes of one HTML document, one a line:
//   element<TAB>name<TAB>value
// Every byte outside printable ASCII, and the backslash, is written as \xNN (\\ for the
// backslash), so that each line stands for exactly one attribute. The differential test reads
// these lines next to a conformant parser's.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "checker/html_attributes.h"

namespace {

std::string escaped(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: html_attributes_dump FILE\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "html_attributes_dump: cannot open " << argv[1] << "\n";
    return 2;
  }
  const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string out;
  vuq::for_each_start_tag_attribute(html, [&out](const vuq::HtmlAttribute& attribute) {
    out += escaped(attribute.element);
    out += '\t';
    out += escaped(attribute.name);
    out += '\t';
    out += escaped(attribute.value);
    out += '\n';
  });
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}
