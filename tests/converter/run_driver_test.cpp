/*
 * Tests convert_sources, which goes over the source paths in order. It writes a start banner, then
 * for each source "Converting File" with its messages and a rule line, and at the end a summary of
 * warnings and errors. Each found source is read, its page under HTML is opened and emptied, its
 * lines are converted, and the page is closed before the source. A failure is reported and
 * counted, and the run goes on with the next source. The in-memory file system's steps, contents
 * and open-file count show what each run touched.
 */
#include "converter/run_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/line_reader.h"
#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace vuq {
namespace {

using Steps = std::vector<std::string>;

const std::string kStart =
    "\nVUQ TO HTML CONVERTER STARTED\n-------------------------------------\n";
const std::string kRule = "-------------------------------------\n";

// Builds the closing summary, such as "WARNINGS : 2   ERRORS: 3" followed by a blank line.
std::string summary(int warnings, int errors) {
  return "WARNINGS : " + std::to_string(warnings) + "   ERRORS: " + std::to_string(errors) + "\n\n";
}

class RunDriver : public ::testing::Test {
 protected:
  // Each run gets a fresh Report on the fixture's console and returns everything written to it.
  std::string run(std::vector<const char*> paths) {
    Report report(console);
    convert_sources({paths.data(), paths.size()}, files, not_to_read, report);
    return console.text;
  }

  testing::MemoryFileSystem files;
  FilesNotToRead not_to_read;
  testing::MemorySink console;
};

TEST_F(RunDriver, WithoutSourcesWritesOnlyTheStartAndTheSummary) {
  EXPECT_EQ(run({}), kStart + summary(0, 0));
  EXPECT_TRUE(files.steps.empty());
  EXPECT_TRUE(files.made_directories.empty());
}

// The steps show the order: source read, page opened and emptied, the import read and closed, then
// the page closed before the source. The last source line gains a newline it lacked, and the
// imported text is followed by the newline of the directive's line.
TEST_F(RunDriver, ConvertsEachSourceAndClosesThePageBeforeTheSource) {
  files.add_file("a.txt", "<p>a</p>\nVUQ_Import(part.inc)");
  files.add_file("part.inc", "part\n");
  files.add_file("HTML/a.html", "old");
  EXPECT_EQ(run({"a.txt"}), kStart +
                                "Converting File a.txt\n"
                                "Found Command: VUQ_Import\n"
                                "VUQ_Import: part.inc Imported \n" +
                                kRule + summary(0, 0));
  EXPECT_EQ(files.content("HTML/a.html"), "<p>a</p>\npart\n\n");
  EXPECT_EQ(files.steps,
            (Steps{"read a.txt", "write HTML/a.html", "empty HTML/a.html", "read part.inc",
                   "close part.inc", "close HTML/a.html", "close a.txt"}));
  EXPECT_EQ(files.open_files, 0);
}

// An empty path is reported like any missing one. A source that is not found gets no rule line,
// and each one adds an error.
TEST_F(RunDriver, MissingSourceIsCountedAndTheNextOneConverts) {
  files.add_file("good.txt", "x");
  EXPECT_EQ(run({"missing.txt", "", "good.txt"}), kStart +
                                                      "Converting File missing.txt\n"
                                                      "ERROR: missing.txt NOT FOUND\n"
                                                      "Converting File \n"
                                                      "ERROR:  NOT FOUND\n"
                                                      "Converting File good.txt\n" +
                                                      kRule + summary(0, 2));
  EXPECT_EQ(files.content("HTML/good.html"), "x\n");
}

// The line holds one byte more than kLongestLine. The part that fits is written and the source
// ends there, so the import after it is never run, and only one error is counted.
TEST_F(RunDriver, LineTooLongEndsItsSourceWithAnErrorAndTheNextOneConverts) {
  const std::string longest(kLongestLine, 'x');
  files.add_file("long.txt", "a\n" + longest + "y\nVUQ_Import(never.inc)\n");
  files.add_file("next.txt", "n");
  EXPECT_EQ(run({"long.txt", "next.txt"}), kStart +
                                               "Converting File long.txt\n"
                                               "ERROR: LINE TOO LONG IN long.txt\n" +
                                               kRule + "Converting File next.txt\n" + kRule +
                                               summary(0, 1));
  EXPECT_EQ(files.content("HTML/long.html"), "a\n" + longest + "\n");
  EXPECT_EQ(files.content("HTML/next.html"), "n\n");
}

// The first page's failed open makes the directory; the second page then opens directly, so the
// directory is made only once.
TEST_F(RunDriver, MakesTheOutputDirectoryOnlyWhenAnOpenFails) {
  files.require_directory("HTML");
  files.add_file("a.txt", "a");
  files.add_file("b.txt", "b");
  EXPECT_EQ(run({"a.txt", "b.txt"}), kStart +
                                         "Converting File a.txt\n"
                                         "Creating OUT directory ...\n" +
                                         kRule + "Converting File b.txt\n" + kRule + summary(0, 0));
  EXPECT_EQ(files.made_directories, (Steps{"HTML"}));
}

// Room for 9 bytes holds "line one\n" but not the next line, so the write fails. A failed write is
// reported before the rule line and a failed close after it. When both fail only one error is
// reported.
TEST_F(RunDriver, FailuresOfThePageAreReportedOnceAndTheRunGoesOn) {
  struct Case {
    const char* name;
    bool full_disk;
    bool failing_close;
    bool failing_read;
    std::string console;
  };
  const std::string written = "ERROR: FAILED IN WRITING HTML//a.html\n";
  const Case cases[] = {
      {"write fails: before the rule line", true, false, false, written + kRule},
      {"close fails: after the rule line", false, true, false, kRule + written},
      {"write and close fail: one error", true, true, false, written + kRule},
      {"source read fails", false, false, true, "ERROR: FAILED IN READING a.txt\n" + kRule},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem fresh;
    // The fixture is shared by the loop, so files and console are reset for each case.
    files = fresh;
    console = testing::MemorySink();
    files.add_file("a.txt", "line one\nline two\n");
    files.add_file("b.txt", "b");
    if (c.full_disk) files.room["HTML/a.html"] = 9;
    if (c.failing_close) files.fail_closing.insert("HTML/a.html");
    if (c.failing_read) files.fail_reading.insert("a.txt");
    EXPECT_EQ(run({"a.txt", "b.txt"}), kStart + "Converting File a.txt\n" + c.console +
                                           "Converting File b.txt\n" + kRule + summary(0, 1));
    EXPECT_EQ(files.content("HTML/b.html"), "b\n");
    EXPECT_EQ(files.open_files, 0);
  }
}

TEST_F(RunDriver, RefusesASourceThatIsStandardOutputOrErrorButReadsStandardInput) {
  files.add_file("log.txt", "Found Command: VUQ_Exclude\n");
  files.add_file("errors.txt", "ERROR: x\n");
  files.add_file("typed.txt", "typed");
  // Another terminal would wait for the keyboard: it counts as the console.
  files.add_terminal("dev/tty");
  files.standard_files = {{StandardFile::output, "log.txt"},
                          {StandardFile::error, "errors.txt"},
                          {StandardFile::input, "typed.txt"}};
  // note_standard_files records the standard files in not_to_read before the run, so sources that
  // are standard output or error are refused while standard input is read.
  note_standard_files(files, not_to_read);
  EXPECT_EQ(run({"log.txt", "errors.txt", "dev/tty", "typed.txt"}),
            kStart +
                "Converting File log.txt\n"
                "ERROR: SOURCE FILE log.txt IS THE CONSOLE OUTPUT\n"
                "Converting File errors.txt\n"
                "ERROR: SOURCE FILE errors.txt IS THE CONSOLE OUTPUT\n"
                "Converting File dev/tty\n"
                "ERROR: SOURCE FILE dev/tty IS THE CONSOLE OUTPUT\n"
                "Converting File typed.txt\n" +
                kRule + summary(0, 3));
  // A refused source gets no page; the memory file system shows a file that does not exist as
  // "<missing>".
  EXPECT_EQ(files.content("HTML/log.html"), "<missing>");
  EXPECT_EQ(files.content("HTML/typed.html"), "typed\n");
}

// Once its source has ended, a page is a file like any other: a later source may import it.
TEST_F(RunDriver, APageIsNotToBeReadOnlyWhileItsSourceIsConverted) {
  // While a.txt is converted its own page may not be imported. The refused import adds nothing to
  // the page, not even a newline, so b.txt's page gets "made by a\n" and then its own line's
  // newline.
  files.add_file("a.txt", "made by a\nVUQ_Import(HTML//a.html)");
  files.add_file("b.txt", "VUQ_Import(HTML//a.html)");
  EXPECT_EQ(run({"a.txt", "b.txt"}), kStart +
                                         "Converting File a.txt\n"
                                         "Found Command: VUQ_Import\n"
                                         "ERROR: File HTML//a.html is the output file\n" +
                                         kRule +
                                         "Converting File b.txt\n"
                                         "Found Command: VUQ_Import\n"
                                         "VUQ_Import: HTML//a.html Imported \n" +
                                         kRule + summary(0, 1));
  EXPECT_EQ(files.content("HTML/b.html"), "made by a\n\n");
}

TEST_F(RunDriver, CountsAddUpOverTheSources) {
  files.add_file("a.txt", "VUQ_Import(a;b)\nVUQ_Foto_Link()");
  files.add_file("b.txt", "VUQ_Import(c;d)");
  const std::string console_text = run({"a.txt", "b.txt"});
  // Only the end of the console is compared: the warnings and errors of both sources add up into
  // one summary.
  EXPECT_EQ(console_text.substr(console_text.size() - summary(2, 3).size()), summary(2, 3));
}

}  // namespace
}  // namespace vuq
