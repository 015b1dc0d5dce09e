#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "directives/conversion.h"

namespace vuq::testing {

// Keeps the console text and counts, as the program's report would show and count them.
class RecordingReport : public Report {
 public:
  void line(std::initializer_list<std::string_view> pieces) override {
    for (std::string_view piece : pieces) text.append(piece);
    text.push_back('\n');
  }
  void message(std::string_view message_text) override { text.append(message_text); }
  void warning_line(std::string_view line_text) override {
    line({line_text});
    ++warnings;
  }
  void error_line(std::initializer_list<std::string_view> pieces) override {
    line(pieces);
    ++errors;
  }
  void error_message(std::string_view message_text) override {
    message(message_text);
    ++errors;
  }

  std::string text;
  std::int32_t warnings = 0;
  std::int32_t errors = 0;
};

}  // namespace vuq::testing
