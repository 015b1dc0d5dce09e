#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "directives/outcome.h"
#include "directives/report.h"
#include "io/channels.h"

namespace vuq {

// Where the converter's report would go: the checker reads the outcomes instead.
class UnshownReport final : public ByteSink {
 public:
  bool write(std::string_view) override { return true; }
};

// An outcome of the conversion, kept beyond the call that told it.
struct KeptOutcome {
  OutcomeKind kind;
  std::string subject;
  std::size_t line;
  std::size_t column;

  Outcome told() const { return {kind, subject, {{}, line, column}}; }
  bool is_error() const { return severity_of(kind) == Severity::error; }
};

// Whether the outcome comes from a directive line, rather than from the source as a whole. The
// kind tells, not the moment: memory that runs out in a line is an outcome of the source.
bool is_of_a_line(OutcomeKind kind);

// Whether it is the converter's refusal to open or write the page of a source.
bool is_placement_error(OutcomeKind kind);

// The converter's report of an outcome, as a finding quotes it.
std::string quoted_report(const KeptOutcome& outcome);

// What the conversion of one source told: the outcomes of the line being converted, and those
// of the source as a whole.
class HeardOutcomes final : public OutcomeListener {
 public:
  std::vector<KeptOutcome> of_line;
  std::vector<KeptOutcome> of_source;

  void heard(const Outcome& outcome) override;
  void clear() {
    of_line.clear();
    of_source.clear();
  }
  // The first error of the line, if it had one.
  const KeptOutcome* line_error() const;
};

}  // namespace vuq
