#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"

namespace vuq {

// What a check run ends with, as its exit status.
enum class CheckOutcome { clean = 0, found = 1, could_not_run = 2 };

// The results a run could not give (a page's rule left out, a source not checked for want of
// memory, output that could not be written), each a line for standard error, so that an
// incomplete result never passes for a whole one.
class LostResults {
 public:
  void note(const std::string& what) { lines_.push_back("vuq2html-check: " + what + "\n"); }
  // Whatever else fails, the run still ends by saying that something is missing, if not what.
  void note_out_of_memory(std::string_view name, std::string_view what_is_missing) noexcept;
  // Writes the lines to `errors`; could_not_run when anything was lost, else `outcome`.
  CheckOutcome end_with(CheckOutcome outcome, ByteSink& errors) const;

 private:
  std::vector<std::string> lines_;
  bool out_of_memory_ = false;  // also when its line could not be kept
};

}  // namespace vuq
