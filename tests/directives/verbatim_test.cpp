/*
 * Checks the two directives that copy text unchanged: expand_exclude writes its argument as one
 * page line, and expand_import copies a named file line by line. Each Capture gives a case a fresh
 * page, console, report, in-memory file store and FilesNotToRead. Its conversion also holds the
 * page's own file, which lets import refuse to read the page or the console. open_files is checked
 * after each import to show that every file opened is closed again, on failure too.
 */
#include "directives/verbatim.h"

#include <gtest/gtest.h>

#include <string>

#include "io/line_reader.h"
#include "support/capture.h"

namespace vuq {
namespace {

using testing::Capture;

// The line text is left empty; the page output in these tests comes from the argument alone.
DirectiveLine argument_line(std::string_view argument) { return {"", argument}; }

TEST(ExpandExclude, WritesTheArgumentAsOneLine) {
  struct Case {
    std::string_view argument;
    const char* page;
    const char* console;
  };
  // The argument is written without the line's lead or surrounding text. An empty argument writes
  // no line, only a note, and no case counts as an error.
  const Case cases[] = {
      {"<p class=\"x\" onclick=\"f(1);\">", "<p class=\"x\" onclick=\"f(1);\">\n",
       "VUQ_Exclude: <p class=\"x\" onclick=\"f(1);\">\n"},
      {" ", " \n", "VUQ_Exclude:  \n"},  // a single blank is not empty
      {"", "", "VUQ_Exclude is empty\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argument));
    Capture run;
    expand_exclude({"  x VUQ_Exclude(...) y", c.argument}, run.conversion);
    EXPECT_EQ(run.output.text, c.page);
    EXPECT_EQ(run.console.text, c.console);
    EXPECT_EQ(run.report.error_count(), 0);
  }
}

TEST(ExpandExclude, FailedWriteIsNotReportedAsWritten) {
  // A page that takes 0 bytes fails the write, and then no VUQ_Exclude note is told.
  Capture run(0);
  expand_exclude(argument_line("<hr>"), run.conversion);
  EXPECT_TRUE(run.page.failed());
  EXPECT_EQ(run.console.text, "");
}

// How the file is cut into lines, a final line feed included, is the line reader's rule.
TEST(ExpandImport, CopiesEveryLineAsItIs) {
  struct Case {
    const char* name;
    std::string content;
    std::string page;
  };
  // A directive inside the imported file is copied as text, not expanded. The Imported note ends
  // with a blank after the word.
  const Case cases[] = {
      {"ordinary lines", "a\n  b\r\n", "a\n  b\r\n\n"},
      {"directive lines are copied, not expanded", "VUQ_Exclude(x)\n  VUQ_Foto_Link(a,b,c,1,1)",
       "VUQ_Exclude(x)\n  VUQ_Foto_Link(a,b,c,1,1)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Capture run;
    run.files.add_file("part.inc", c.content);
    expand_import(argument_line("part.inc"), run.conversion);
    EXPECT_EQ(run.output.text, c.page);
    EXPECT_EQ(run.console.text, "VUQ_Import: part.inc Imported \n");
    EXPECT_EQ(run.report.error_count(), 0);
    EXPECT_EQ(run.files.open_files, 0);
  }
}

TEST(ExpandImport, RefusesWhatCannotOrMustNotBeRead) {
  struct Case {
    const char* name;
    const char* console;
  };
  // The name is used exactly as given, blanks included, and a directory counts as not found. The
  // page is refused whether it is named by its path or by an alias to the same file, and so is a
  // file registered as the console. Each refusal is one error, writes nothing and leaves the
  // page's file content as it was.
  const Case cases[] = {
      {"", "ERROR: Filename parameter required in VUQ_Import\n"},
      {"missing.inc", "ERROR: File missing.inc not found\n"},
      {"folder", "ERROR: File folder not found\n"},
      {" part.inc", "ERROR: File  part.inc not found\n"},  // the name keeps its blank
      {"HTML//page.html", "ERROR: File HTML//page.html is the output file\n"},
      {"link.html", "ERROR: File link.html is the output file\n"},
      {"log.txt", "ERROR: File log.txt is the console output\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Capture run;
    run.files.add_file("part.inc", "x\n");
    run.files.add_directory("folder");
    run.conversion.page_file = run.files.add_file("HTML//page.html", "already written\n");
    run.files.add_alias("link.html", "HTML//page.html");
    run.not_to_read.add_console(run.files.add_file("log.txt", "Found Command: VUQ_Exclude\n"));
    expand_import(argument_line(c.name), run.conversion);
    EXPECT_EQ(run.output.text, "");
    EXPECT_EQ(run.console.text, c.console);
    EXPECT_EQ(run.report.error_count(), 1);
    EXPECT_EQ(run.files.content("HTML//page.html"), "already written\n");
    EXPECT_EQ(run.files.open_files, 0);
  }
}

TEST(ExpandImport, ReadFailureStopsTheCopyWithAnError) {
  Capture run;
  // fail_reading makes reading the file fail. The lines read before the failure, here "a\n", stay
  // on the page, and no Imported note follows the error.
  run.files.add_file("broken.inc", "a\nb");
  run.files.fail_reading.insert("broken.inc");
  expand_import(argument_line("broken.inc"), run.conversion);
  EXPECT_EQ(run.output.text, "a\n");
  EXPECT_EQ(run.console.text, "ERROR: FAILED IN READING broken.inc\n");
  EXPECT_EQ(run.report.error_count(), 1);
  EXPECT_EQ(run.files.open_files, 0);
}

TEST(ExpandImport, LineTooLongEndsTheCopyWithAnErrorAfterItsBytes) {
  Capture run;
  // A line of exactly kLongestLine bytes is still written whole with its line feed. The bytes past
  // that limit end the copy with an error, so "b" is never copied.
  const std::string longest(kLongestLine, 'x');
  run.files.add_file("endless.inc", "a\n" + longest + "and on\nb\n");
  expand_import(argument_line("endless.inc"), run.conversion);
  EXPECT_EQ(run.output.text, "a\n" + longest + "\n");
  EXPECT_EQ(run.console.text, "ERROR: LINE TOO LONG IN endless.inc\n");
  EXPECT_EQ(run.report.error_count(), 1);
  EXPECT_EQ(run.files.open_files, 0);
}

TEST(ExpandImport, WriteFailureStopsTheCopyWithoutReportingItImported) {
  // Four bytes hold "ab\n" but not "cd\n", so the second line fails. The third line is not asked
  // for, and no Imported note is told.
  Capture run(4);
  run.files.add_file("part.inc", "ab\ncd\nef\n");
  expand_import(argument_line("part.inc"), run.conversion);
  EXPECT_TRUE(run.page.failed());
  EXPECT_EQ(run.page.lines_after_failure(), 0u);  // "ef" is not copied
  EXPECT_EQ(run.console.text, "");
}

}  // namespace
}  // namespace vuq
