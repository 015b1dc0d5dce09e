/*
 * Checks Report and the pieces it builds on. Tally is a counter that stops at its largest value.
 * message_text and severity_of map each OutcomeKind and its subject to one console line and a
 * severity. Report writes each outcome to the console, passes it to an optional OutcomeListener
 * and counts warnings and errors by severity. begin_run and end_run add the banner and the closing
 * totals around the outcomes told between them.
 */
#include "directives/report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/memory_channels.h"

namespace vuq {
namespace {

using Writes = std::vector<std::string>;

TEST(Tally, StopsAtItsLargestValueInsteadOfWrapping) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  // Starting one below the 32-bit maximum, the first raise reaches it and the second leaves it
  // there.
  Tally tally(kLargest - 1);
  tally.raise();
  EXPECT_EQ(tally.value(), kLargest);
  tally.raise();
  EXPECT_EQ(tally.value(), kLargest);
}

TEST(MessageText, EachOutcomeHasItsLine) {
  struct Case {
    OutcomeKind kind;
    const char* subject;
    const char* text;
    Severity severity;
  };
  // Each text is fixed apart from the subject, which goes where the kind needs it or is left out,
  // as for source_done, output_directory_made and check_code. The imported text ends with a blank.
  const Case cases[] = {
      {OutcomeKind::converting, "a.txt", "Converting File a.txt", Severity::note},
      {OutcomeKind::source_not_found, "a.txt", "ERROR: a.txt NOT FOUND", Severity::error},
      {OutcomeKind::source_is_console, "a.txt", "ERROR: SOURCE FILE a.txt IS THE CONSOLE OUTPUT",
       Severity::error},
      {OutcomeKind::out_of_memory, "a.txt", "ERROR: OUT OF MEMORY IN a.txt", Severity::error},
      {OutcomeKind::source_read_failed, "a.txt", "ERROR: FAILED IN READING a.txt", Severity::error},
      {OutcomeKind::source_line_too_long, "a.txt", "ERROR: LINE TOO LONG IN a.txt",
       Severity::error},
      {OutcomeKind::source_done, "a.txt", "-------------------------------------", Severity::note},
      {OutcomeKind::output_directory_made, "HTML", "Creating OUT directory ...", Severity::note},
      {OutcomeKind::page_not_opened, "HTML//a.html",
       "ERROR: OUT DIRECTORY NOT FOUND. FAILED IN WRITING HTML//a.html", Severity::error},
      {OutcomeKind::page_outside, "HTML//../a.html",
       "ERROR: OUTPUT FILE HTML//../a.html IS OUTSIDE THE OUTPUT DIRECTORY", Severity::error},
      {OutcomeKind::page_invalid_name, "HTML//nul.html",
       "ERROR: OUTPUT FILE HTML//nul.html IS NOT A VALID FILE NAME", Severity::error},
      {OutcomeKind::page_is_link, "HTML//a.html", "ERROR: OUTPUT FILE HTML//a.html IS A LINK",
       Severity::error},
      {OutcomeKind::page_not_regular, "HTML//a.html",
       "ERROR: OUTPUT FILE HTML//a.html IS NOT A REGULAR FILE", Severity::error},
      {OutcomeKind::page_is_console, "HTML//a.html",
       "ERROR: OUTPUT FILE HTML//a.html IS THE CONSOLE OUTPUT", Severity::error},
      {OutcomeKind::page_is_source, "HTML//a.html",
       "ERROR: OUTPUT FILE HTML//a.html IS THE SOURCE FILE", Severity::error},
      {OutcomeKind::page_write_failed, "HTML//a.html", "ERROR: FAILED IN WRITING HTML//a.html",
       Severity::error},
      {OutcomeKind::directive_found, "VUQ_Import", "Found Command: VUQ_Import", Severity::note},
      {OutcomeKind::check_code, "a;b", "WARNING: Check code", Severity::warning},
      {OutcomeKind::exclude_empty, "", "VUQ_Exclude is empty", Severity::note},
      {OutcomeKind::excluded, "<hr>", "VUQ_Exclude: <hr>", Severity::note},
      {OutcomeKind::import_name_missing, "", "ERROR: Filename parameter required in VUQ_Import",
       Severity::error},
      {OutcomeKind::import_not_found, "x.inc", "ERROR: File x.inc not found", Severity::error},
      {OutcomeKind::import_is_page, "x.inc", "ERROR: File x.inc is the output file",
       Severity::error},
      {OutcomeKind::import_is_console, "x.inc", "ERROR: File x.inc is the console output",
       Severity::error},
      {OutcomeKind::import_read_failed, "x.inc", "ERROR: FAILED IN READING x.inc", Severity::error},
      {OutcomeKind::import_line_too_long, "x.inc", "ERROR: LINE TOO LONG IN x.inc",
       Severity::error},
      {OutcomeKind::imported, "x.inc", "VUQ_Import: x.inc Imported ", Severity::note},
      {OutcomeKind::photo_list_empty, "", "ERROR: Parameters required in VUQ_Link_Foto",
       Severity::error},
      {OutcomeKind::photo_table_empty, "", "ERROR: Parameters required in VUQ_Link_Foto_Tab",
       Severity::error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The empty place in each Outcome shows that the place takes no part in the text.
    EXPECT_EQ(message_text({c.kind, c.subject, {}}), c.text);
    EXPECT_EQ(severity_of(c.kind), c.severity);
  }
}

TEST(Report, EveryLineGoesOutInOneWriteAndOnlyWarningsAndErrorsCount) {
  testing::MemorySink console;
  Report report(console);
  report.begin_run();
  // Each Outcome is a kind, a subject and a place of file, line and column, where the column
  // points at the directive or its argument.
  report.tell({OutcomeKind::converting, "a.txt", {"a.txt"}});
  report.tell({OutcomeKind::source_not_found, "a.txt", {"a.txt"}});
  report.tell({OutcomeKind::directive_found, "VUQ_Import", {"b.txt", 1, 1}});
  report.tell({OutcomeKind::check_code, "a;b", {"b.txt", 1, 13}});
  report.tell({OutcomeKind::photo_list_empty, "", {"b.txt", 2, 15}});
  report.end_run();
  // begin_run gives three writes: a blank line, the banner and a rule. end_run gives two: the
  // totals and a blank line. Every line goes out as a single write ending in its line feed. Only
  // the one warning and the two errors are counted; notes such as converting and found-command are
  // not.
  EXPECT_EQ(
      console.writes,
      (Writes{"\n", "VUQ TO HTML CONVERTER STARTED\n", "-------------------------------------\n",
              "Converting File a.txt\n", "ERROR: a.txt NOT FOUND\n", "Found Command: VUQ_Import\n",
              "WARNING: Check code\n", "ERROR: Parameters required in VUQ_Link_Foto\n",
              "WARNINGS : 1   ERRORS: 2\n", "\n"}));
  EXPECT_EQ(report.warning_count(), 1);
  EXPECT_EQ(report.error_count(), 2);
}

TEST(Report, ConsoleThatFailsIsLeftAloneAndTheCountsGoOn) {
  // The first line, 22 bytes, fits in 30. The second would pass 30 and fails, and it is the last
  // write Report tries. Both not-found errors are still counted.
  testing::MemorySink console(30);
  Report report(console);
  report.tell({OutcomeKind::converting, "a.txt", {}});        // fits
  report.tell({OutcomeKind::source_not_found, "a.txt", {}});  // fails: the console is gone
  report.tell({OutcomeKind::import_not_found, "x", {}});
  report.tell({OutcomeKind::converting, "b.txt", {}});
  EXPECT_EQ(console.writes, (Writes{"Converting File a.txt\n", "ERROR: a.txt NOT FOUND\n"}));
  EXPECT_EQ(report.error_count(), 2);
}

TEST(Report, TheListenerHearsEachOutcomeAsAValue) {
  // Records each outcome's message text followed by its place as file:line:column, so the test
  // sees both text and place in one string.
  struct Heard : OutcomeListener {
    std::vector<std::string> outcomes;
    void heard(const Outcome& o) override {
      outcomes.push_back(message_text(o) + " @" + std::string(o.place.file) + ":" +
                         std::to_string(o.place.line) + ":" + std::to_string(o.place.column));
    }
  } listener;
  testing::MemorySink console(0);  // a console that takes nothing hides nothing from the listener
  Report report(console, &listener);
  report.tell({OutcomeKind::directive_found, "VUQ_Import", {"a.txt", 3, 5}});
  report.tell({OutcomeKind::import_not_found, "x.inc", {"a.txt", 3, 16}});
  EXPECT_EQ(listener.outcomes,
            (std::vector<std::string>{"Found Command: VUQ_Import @a.txt:3:5",
                                      "ERROR: File x.inc not found @a.txt:3:16"}));
}

}  // namespace
}  // namespace vuq
