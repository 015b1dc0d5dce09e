/*
 * Turns results a run lost into lines on standard error and makes the run end with could_not_run
 * when anything was lost.
 */
#include "checker/lost_results.h"

#include <new>

#include "checker/make_rules.h"

namespace vuq {

void LostResults::note_out_of_memory(std::string_view name,
                                     std::string_view what_is_missing) noexcept {
  out_of_memory_ = true;
  // If building the line runs out of memory too, out_of_memory_ is already set, so end_with still
  // reports a loss.
  try {
    note("out of memory: " + shown_name(name) + std::string(what_is_missing));
  } catch (const std::bad_alloc&) {
  }
}

CheckOutcome LostResults::end_with(CheckOutcome outcome, ByteSink& errors) const {
  for (const std::string& line : lines_) static_cast<void>(errors.write(line));
  if (out_of_memory_ && lines_.empty()) {
    static_cast<void>(errors.write("vuq2html-check: out of memory: results are missing\n"));
  }
  // The given outcome stands only when nothing was noted and memory never ran out.
  return lines_.empty() && !out_of_memory_ ? outcome : CheckOutcome::could_not_run;
}

}  // namespace vuq
