#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "directives/outcome.h"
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

// The console's text for an outcome, in up to three pieces; the one place where the words of
// the run's messages are kept.
struct MessagePieces {
  std::array<std::string_view, 3> pieces;
};
MessagePieces message_of(const Outcome& outcome);
// The same pieces joined: the line the console shows, without its line feed.
std::string message_text(const Outcome& outcome);

// Hears every outcome of a run as a value, after the report has shown it.
class OutcomeListener {
 public:
  virtual ~OutcomeListener() = default;
  virtual void heard(const Outcome& outcome) = 0;
};

// The console report of a run, with the warning and error tallies for its summary line. Every
// message text of the run is made here, from the outcomes it is told.
//
// Every line reaches the console in one write as soon as it is made, so no counted error can
// wait in a buffer when the process is stopped (only a line that no memory is left to compose
// goes out in pieces). The console is a report, not the work: once a write to it fails (its
// reader has gone, say), it is left alone for the rest of the run, and the conversion goes on.
class Report {
 public:
  explicit Report(ByteSink& console, OutcomeListener* listener = nullptr)
      : console_(console), listener_(listener) {}

  // The empty line, the banner and the rule that open a run.
  void begin_run();
  // Shows the outcome on the console, counts it when it is a warning or an error, and passes it
  // on to the listener. Inline for the line that every directive line reports.
  void tell(const Outcome& outcome) {
    if (outcome.kind == OutcomeKind::directive_found) {
      line({"Found Command: ", outcome.subject});
      if (listener_ != nullptr) listener_->heard(outcome);
      return;
    }
    tell_other(outcome);
  }
  // "WARNINGS : w   ERRORS: e", made without allocating, and the empty line that ends a run.
  void end_run();

  std::int32_t warning_count() const { return warnings_.value(); }
  std::int32_t error_count() const { return errors_.value(); }

 private:
  void tell_other(const Outcome& outcome);
  // The pieces joined, and a line feed.
  void line(std::initializer_list<std::string_view> pieces) {
    const std::string_view composed = line_.try_compose(0, pieces);
    if (composed.empty()) {
      send_piece_by_piece(pieces);
    } else {
      send(composed);
    }
  }
  void send(std::string_view bytes) {
    if (!console_gone_ && !console_.write(bytes)) console_gone_ = true;
  }
  // Where no memory is left to compose the line in: several writes, but the line is not lost.
  void send_piece_by_piece(std::initializer_list<std::string_view> pieces);

  ByteSink& console_;
  OutcomeListener* listener_;
  bool console_gone_ = false;
  LineBuffer line_;
  Tally warnings_;
  Tally errors_;
};

}  // namespace vuq
