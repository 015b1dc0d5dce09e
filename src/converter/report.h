#pragma once

#include <string_view>

#include "directives/report.h"
#include "io/channels.h"

namespace vuq {

// The report on the program's console.
//
// Every line and every message reaches the console in one write as soon as it is made, so no
// counted error can wait in a buffer when the process is stopped. The console is a report, not
// the work: once a write to it fails (its reader has gone, say), it is left alone for the rest of
// the run, and the conversion goes on.
class ConsoleReport final : public Report {
 public:
  explicit ConsoleReport(ByteSink& console) : console_(console) {}

  // "WARNINGS : w   ERRORS: e", made without allocating.
  void summary_line();

 protected:
  void send(std::string_view bytes) override {
    if (!console_gone_ && !console_.write(bytes)) console_gone_ = true;
  }

 private:
  ByteSink& console_;
  bool console_gone_ = false;
};

}  // namespace vuq
