#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "directives/conversion.h"
#include "io/channels.h"
#include "io/line_buffer.h"

namespace vuq {

// The console report of a run, with the warning and error tallies for its summary line.
//
// Every line and every message reaches the console in one write as soon as it is made, so no
// counted error can wait in a buffer when the process is stopped. The console is a report, not
// the work: once a write to it fails (its reader has gone, say), it is left alone for the rest of
// the run, and the conversion goes on.
class ConsoleReport final : public Report {
 public:
  explicit ConsoleReport(ByteSink& console) : console_(console) {}

  // Inline, like the composing, for the lines every directive writes.
  void line(std::initializer_list<std::string_view> pieces) override {
    const std::string_view composed = line_.try_compose(0, pieces);
    if (composed.empty()) {
      send_piece_by_piece(pieces);
    } else {
      send(composed);
    }
  }
  void line(std::string_view text) { line({text}); }
  void message(std::string_view text) override { send(text); }
  void warning_line(std::string_view text) override;
  void error_line(std::initializer_list<std::string_view> pieces) override;
  void error_line(std::string_view text) { error_line({text}); }
  void error_message(std::string_view text) override;

  std::int32_t warning_count() const { return warning_count_; }
  std::int32_t error_count() const { return error_count_; }

  // "WARNINGS : w   ERRORS: e", made without allocating.
  void summary_line();

 private:
  void send(std::string_view bytes) {
    if (!console_gone_ && !console_.write(bytes)) console_gone_ = true;
  }
  // Where no memory is left to compose the line in: several writes, but the line is not lost.
  void send_piece_by_piece(std::initializer_list<std::string_view> pieces);

  ByteSink& console_;
  LineBuffer line_;
  bool console_gone_ = false;
  std::int32_t warning_count_ = 0;
  std::int32_t error_count_ = 0;
};

}  // namespace vuq
