/*
 * Because rfind takes the last ")", nested parentheses stay inside: "f(a(b))" gives "a(b)".
 */
#include "language/directive_line.h"

namespace vuq {

std::string_view extract_argument(std::string_view line) {
  std::size_t open = line.find('(');
  std::size_t start = open == std::string_view::npos ? 0 : open + 1;
  std::size_t close = line.rfind(')');
  std::size_t end = close != std::string_view::npos && close >= start ? close : line.size();
  return line.substr(start, end - start);
}

}  // namespace vuq
