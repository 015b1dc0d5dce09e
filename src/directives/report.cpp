/*
 * Turns each outcome of a run into a console line and a tally. severity_of sorts the kinds into
 * notes, warnings and errors; message_of holds the words for each kind; and Report::tell_other
 * writes the line, raises the matching tally and passes the outcome on to the listener. begin_run
 * and end_run frame the run with a banner and a summary of both tallies. Every line goes through
 * Report::line, which composes it in one buffer or, failing that, sends its pieces one by one.
 */
#include "directives/report.h"

#include <charconv>
#include <cstddef>
#include <string>

namespace vuq {
namespace {

constexpr std::string_view kRuleLine = "-------------------------------------";

// The decimal digits of a count, in `digits`.
std::string_view decimal(std::int32_t count, char (&digits)[16]) {
  // Sixteen bytes hold any 32-bit count, the longest being 11 characters with its sign, so the
  // result's ptr is always just past the last digit.
  const char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  return std::string_view(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

// Each kind is listed, so the return after the switch is reached only by a value outside the
// enumerators, which then counts as an error.
Severity severity_of(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::converting:
    case OutcomeKind::source_done:
    case OutcomeKind::output_directory_made:
    case OutcomeKind::directive_found:
    case OutcomeKind::exclude_empty:
    case OutcomeKind::excluded:
    case OutcomeKind::imported:
      return Severity::note;
    case OutcomeKind::check_code:
      return Severity::warning;
    case OutcomeKind::source_not_found:
    case OutcomeKind::source_is_console:
    case OutcomeKind::out_of_memory:
    case OutcomeKind::source_read_failed:
    case OutcomeKind::source_line_too_long:
    case OutcomeKind::page_not_opened:
    case OutcomeKind::page_outside:
    case OutcomeKind::page_invalid_name:
    case OutcomeKind::page_is_link:
    case OutcomeKind::page_not_regular:
    case OutcomeKind::page_is_console:
    case OutcomeKind::page_is_source:
    case OutcomeKind::page_write_failed:
    case OutcomeKind::import_name_missing:
    case OutcomeKind::import_not_found:
    case OutcomeKind::import_is_page:
    case OutcomeKind::import_is_console:
    case OutcomeKind::import_read_failed:
    case OutcomeKind::import_line_too_long:
    case OutcomeKind::photo_list_empty:
    case OutcomeKind::photo_table_empty:
      return Severity::error;
  }
  return Severity::error;
}

// The empty first piece makes the opening line a lone line feed.
void Report::begin_run() {
  line({""});
  line({"VUQ TO HTML CONVERTER STARTED"});
  line({kRuleLine});
}

// Pieces that a case leaves out are empty views: directive_found with subject "x" gives "Found
// Command: ", "x" and an empty third piece.
MessagePieces message_of(const Outcome& outcome) {
  const std::string_view subject = outcome.subject;
  switch (outcome.kind) {
    case OutcomeKind::converting:
      return {{"Converting File ", subject}};
    case OutcomeKind::source_not_found:
      return {{"ERROR: ", subject, " NOT FOUND"}};
    case OutcomeKind::source_is_console:
      return {{"ERROR: SOURCE FILE ", subject, " IS THE CONSOLE OUTPUT"}};
    case OutcomeKind::out_of_memory:
      return {{"ERROR: OUT OF MEMORY IN ", subject}};
    case OutcomeKind::source_read_failed:
    case OutcomeKind::import_read_failed:
      return {{"ERROR: FAILED IN READING ", subject}};
    case OutcomeKind::source_line_too_long:
    case OutcomeKind::import_line_too_long:
      return {{"ERROR: LINE TOO LONG IN ", subject}};
    case OutcomeKind::source_done:
      return {{kRuleLine}};
    case OutcomeKind::output_directory_made:
      return {{"Creating OUT directory ..."}};
    case OutcomeKind::page_not_opened:
      return {{"ERROR: OUT DIRECTORY NOT FOUND. FAILED IN WRITING ", subject}};
    case OutcomeKind::page_outside:
      return {{"ERROR: OUTPUT FILE ", subject, " IS OUTSIDE THE OUTPUT DIRECTORY"}};
    case OutcomeKind::page_invalid_name:
      return {{"ERROR: OUTPUT FILE ", subject, " IS NOT A VALID FILE NAME"}};
    case OutcomeKind::page_is_link:
      return {{"ERROR: OUTPUT FILE ", subject, " IS A LINK"}};
    case OutcomeKind::page_not_regular:
      return {{"ERROR: OUTPUT FILE ", subject, " IS NOT A REGULAR FILE"}};
    case OutcomeKind::page_is_console:
      return {{"ERROR: OUTPUT FILE ", subject, " IS THE CONSOLE OUTPUT"}};
    case OutcomeKind::page_is_source:
      return {{"ERROR: OUTPUT FILE ", subject, " IS THE SOURCE FILE"}};
    case OutcomeKind::page_write_failed:
      return {{"ERROR: FAILED IN WRITING ", subject}};
    case OutcomeKind::directive_found:
      return {{"Found Command: ", subject}};
    case OutcomeKind::check_code:
      return {{"WARNING: Check code"}};
    case OutcomeKind::exclude_empty:
      return {{"VUQ_Exclude is empty"}};
    case OutcomeKind::excluded:
      return {{"VUQ_Exclude: ", subject}};
    case OutcomeKind::import_name_missing:
      return {{"ERROR: Filename parameter required in VUQ_Import"}};
    case OutcomeKind::import_not_found:
      return {{"ERROR: File ", subject, " not found"}};
    case OutcomeKind::import_is_page:
      return {{"ERROR: File ", subject, " is the output file"}};
    case OutcomeKind::import_is_console:
      return {{"ERROR: File ", subject, " is the console output"}};
    case OutcomeKind::imported:
      return {{"VUQ_Import: ", subject, " Imported "}};
    case OutcomeKind::photo_list_empty:
      return {{"ERROR: Parameters required in VUQ_Link_Foto"}};
    case OutcomeKind::photo_table_empty:
      return {{"ERROR: Parameters required in VUQ_Link_Foto_Tab"}};
  }
  // A kind outside the enumerators gives three empty pieces, so its line is just a line feed.
  return {};
}

std::string message_text(const Outcome& outcome) {
  std::string text;
  // Empty pieces append nothing, so the text matches the console line without its line feed.
  for (std::string_view piece : message_of(outcome).pieces) text.append(piece);
  return text;
}

void Report::tell_other(const Outcome& outcome) {
  const MessagePieces message = message_of(outcome);
  // All three pieces are always passed; the empty ones add nothing to the line.
  line({message.pieces[0], message.pieces[1], message.pieces[2]});
  switch (severity_of(outcome.kind)) {
    case Severity::warning:
      warnings_.raise();
      break;
    case Severity::error:
      errors_.raise();
      break;
    // A note is shown but counted by neither tally.
    case Severity::note:
      break;
  }
  // The listener is told last, after the line has gone out and any tally has been raised.
  if (listener_ != nullptr) listener_->heard(outcome);
}

void Report::send_piece_by_piece(std::initializer_list<std::string_view> pieces) {
  // Each piece is its own write, with the line feed last; once a console write fails, send drops
  // the rest.
  for (std::string_view piece : pieces) send(piece);
  send("\n");
}

void Report::end_run() {
  // These arrays must outlive the call to line, because decimal returns views into them.
  char warnings[16];
  char errors[16];
  line({"WARNINGS : ", decimal(warning_count(), warnings),
        "   ERRORS: ", decimal(error_count(), errors)});
  line({""});
}

}  // namespace vuq
