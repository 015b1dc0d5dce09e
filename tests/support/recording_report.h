#pragma once

#include <string>
#include <string_view>

#include "directives/report.h"

namespace vuq::testing {

// Keeps the console text, as the program's report would show it, with its counts.
class RecordingReport : public Report {
 public:
  std::string text;

 protected:
  void send(std::string_view bytes) override { text.append(bytes); }
};

}  // namespace vuq::testing
