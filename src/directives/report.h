#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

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

// The console report of a run, with the warning and error tallies for its summary line: every
// line goes out in one piece as soon as it is made, and every warning and error raises its count
// by one. Where the pieces go is for the one that sends them: the program's console, or a test's
// memory.
class Report {
 public:
  virtual ~Report() = default;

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
  // Text that carries its own line feed, sent as it is.
  void message(std::string_view text) { send(text); }
  void warning_line(std::string_view text);
  void error_line(std::initializer_list<std::string_view> pieces);
  void error_message(std::string_view text);

  std::int32_t warning_count() const { return warnings_.value(); }
  std::int32_t error_count() const { return errors_.value(); }

 protected:
  // One whole line or message.
  virtual void send(std::string_view bytes) = 0;

 private:
  // Where no memory is left to compose the line in: several sends, but the line is not lost.
  void send_piece_by_piece(std::initializer_list<std::string_view> pieces);

  LineBuffer line_;
  Tally warnings_;
  Tally errors_;
};

// The message of a file that fails while it is read.
inline constexpr std::string_view kReadFailure = "ERROR: FAILED IN READING ";

}  // namespace vuq
