#pragma once

#include <string>

#include "checker/findings.h"

namespace vuq {

// One JSON array, written as the findings come, of one object a finding:
//   {"file": "a.txt", "line": 3, "column": 7, "severity": "warning", "check": "missing-file",
//    "message": "...", "notes": [{"file": ..., "line": ..., "column": ..., "message": ...}],
//    "suppressed": false}
// A finding about a whole file has a null line and column; a note without a place of its own
// stands at its finding's. Silenced findings are in the array with "suppressed": true.
class JsonFindingWriter final : public FindingWriter {
 public:
  void begin(std::string& out) override;
  void finding(const Finding& finding, Silence silence, std::string& out) override;
  void end(const FindingCounts& counts, std::string& out) override;

 private:
  bool first_ = true;
};

}  // namespace vuq
