#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "io/channels.h"
#include "io/line_buffer.h"

namespace vuq {

// A count of warnings or errors. It stops at its largest value rather than wrapping into a
// negative count: no run reaches it, but a summary must never show a negative number.
class Tally {
 public:
  constexpr explicit Tally(std::int32_t start = 0) : value_(start) {}
  void raise() {
    if (value_ < std::numeric_limits<std::int32_t>::max()) ++value_;
  }
  std::int32_t value() const { return value_; }

 private:
  std::int32_t value_;
};

// The console report of a run, with the warning and error tallies for its summary line.
//
// Every line reaches the console in one write as soon as it is made, so no counted error can
// wait in a buffer when the process is stopped (only a line that no memory is left to compose
// goes out in pieces). A line that is a warning or an error goes out
// through warning() or error(), which count it; any other line through line(). The console is a
// report, not the work: once a write to it fails (its reader has gone, say), it is left alone
// for the rest of the run, and the conversion goes on.
class Report {
 public:
  explicit Report(ByteSink& console) : console_(console) {}

  // The pieces joined, and a line feed. Inline, since every directive line writes some.
  void line(std::initializer_list<std::string_view> pieces) {
    const std::string_view composed = line_.try_compose(0, pieces);
    if (composed.empty()) {
      send_piece_by_piece(pieces);
    } else {
      send(composed);
    }
  }
  void line(std::string_view text) { line({text}); }
  void warning(std::initializer_list<std::string_view> pieces);
  void warning(std::string_view text) { warning({text}); }
  void error(std::initializer_list<std::string_view> pieces);
  void error(std::string_view text) { error({text}); }
  // "WARNINGS : w   ERRORS: e", made without allocating.
  void summary_line();

  std::int32_t warning_count() const { return warnings_.value(); }
  std::int32_t error_count() const { return errors_.value(); }

 private:
  void send(std::string_view bytes) {
    if (!console_gone_ && !console_.write(bytes)) console_gone_ = true;
  }
  // Where no memory is left to compose the line in: several writes, but the line is not lost.
  void send_piece_by_piece(std::initializer_list<std::string_view> pieces);

  ByteSink& console_;
  bool console_gone_ = false;
  LineBuffer line_;
  Tally warnings_;
  Tally errors_;
};

// The message of a file that fails while it is read.
inline constexpr std::string_view kReadFailure = "ERROR: FAILED IN READING ";
// The message of a file with a line longer than kLongestLine, whose reading ends there.
inline constexpr std::string_view kLineTooLong = "ERROR: LINE TOO LONG IN ";

}  // namespace vuq
