#include "converter/report.h"

#include <charconv>
#include <cstddef>
#include <cstdint>

namespace vuq {
namespace {

// The decimal digits of a count, in `digits`.
std::string_view decimal(std::int32_t count, char (&digits)[16]) {
  const char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  return std::string_view(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

void ConsoleReport::summary_line() {
  char warnings[16];
  char errors[16];
  line({"WARNINGS : ", decimal(warning_count(), warnings),
        "   ERRORS: ", decimal(error_count(), errors)});
}

}  // namespace vuq
