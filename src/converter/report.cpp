#include "converter/report.h"

#include <charconv>
#include <limits>

namespace vuq {
namespace {

// A tally stops at its largest value rather than wrapping into a negative count.
void count_one(std::int32_t& tally) {
  if (tally < std::numeric_limits<std::int32_t>::max()) ++tally;
}

}  // namespace

void ConsoleReport::send_piece_by_piece(std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) send(piece);
  send("\n");
}

void ConsoleReport::summary_line() {
  char warnings[16];
  char errors[16];
  const auto warnings_end = std::to_chars(warnings, warnings + sizeof warnings, warning_count_).ptr;
  const auto errors_end = std::to_chars(errors, errors + sizeof errors, error_count_).ptr;
  line(
      {"WARNINGS : ", std::string_view(warnings, static_cast<std::size_t>(warnings_end - warnings)),
       "   ERRORS: ", std::string_view(errors, static_cast<std::size_t>(errors_end - errors))});
}

void ConsoleReport::warning_line(std::string_view text) {
  line(text);
  count_one(warning_count_);
}

void ConsoleReport::error_line(std::initializer_list<std::string_view> pieces) {
  line(pieces);
  count_one(error_count_);
}

void ConsoleReport::error_message(std::string_view text) {
  message(text);
  count_one(error_count_);
}

}  // namespace vuq
