/*
 * Sorts each outcome the converter tells into those of a directive line and those of the source as
 * a whole, by its kind alone, and finds the first error of a line.
 */
#include "checker/heard_outcomes.h"

namespace vuq {

// Any kind not listed here counts as an outcome of the source.
bool is_of_a_line(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::directive_found:
    case OutcomeKind::check_code:
    case OutcomeKind::exclude_empty:
    case OutcomeKind::excluded:
    case OutcomeKind::import_name_missing:
    case OutcomeKind::import_not_found:
    case OutcomeKind::import_is_page:
    case OutcomeKind::import_is_console:
    case OutcomeKind::import_read_failed:
    case OutcomeKind::import_line_too_long:
    case OutcomeKind::imported:
    case OutcomeKind::photo_list_empty:
    case OutcomeKind::photo_table_empty:
      return true;
    default:
      return false;
  }
}

bool is_placement_error(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::page_not_opened:
    case OutcomeKind::page_outside:
    case OutcomeKind::page_invalid_name:
    case OutcomeKind::page_is_link:
    case OutcomeKind::page_not_regular:
    case OutcomeKind::page_is_console:
    case OutcomeKind::page_is_source:
      return true;
    default:
      return false;
  }
}

// told() rebuilds the outcome with an empty file part in its place.
std::string quoted_report(const KeptOutcome& outcome) {
  return "the converter reports \"" + message_text(outcome.told()) + "\"";
}

// The subject is copied into a string, so the kept outcome outlives the view the listener was
// handed.
void HeardOutcomes::heard(const Outcome& outcome) {
  (is_of_a_line(outcome.kind) ? of_line : of_source)
      .push_back(
          {outcome.kind, std::string(outcome.subject), outcome.place.line, outcome.place.column});
}

// Scans in the order heard, so of two errors the earlier wins; null when the line had none.
const KeptOutcome* HeardOutcomes::line_error() const {
  for (const KeptOutcome& outcome : of_line) {
    if (outcome.is_error()) return &outcome;
  }
  return nullptr;
}

}  // namespace vuq
