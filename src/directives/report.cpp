#include "directives/report.h"

#include <charconv>
#include <cstddef>

namespace vuq {
namespace {

// The decimal digits of a count, in `digits`.
std::string_view decimal(std::int32_t count, char (&digits)[16]) {
  const char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  return std::string_view(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

void Report::send_piece_by_piece(std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) send(piece);
  send("\n");
}

void Report::warning(std::initializer_list<std::string_view> pieces) {
  line(pieces);
  warnings_.raise();
}

void Report::error(std::initializer_list<std::string_view> pieces) {
  line(pieces);
  errors_.raise();
}

void Report::summary_line() {
  char warnings[16];
  char errors[16];
  line({"WARNINGS : ", decimal(warning_count(), warnings),
        "   ERRORS: ", decimal(errors_.value(), errors)});
}

}  // namespace vuq
