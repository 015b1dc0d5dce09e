/*
 * Tests how the page of a source is named and opened. output_path_for puts "HTML//" before the
 * source path and replaces its last extension with ".html". open_output_file takes that path with
 * the source's identity, the files not to read, the file system and the report. It either returns
 * an OpenedPage or reports one error and returns nothing. The in-memory file system logs each
 * write, empty and close, which shows what was opened and in which order, and that a refused page
 * is never opened or emptied.
 */
#include "converter/output_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace vuq {
namespace {

using Steps = std::vector<std::string>;

// The last dot of the whole path is used, not just the last component's, so "docs.old/readme"
// gives "HTML//docs.html". A bare trailing dot is replaced too ("page." gives page.html), and a
// path with no dot just gains ".html".
TEST(OutputPlacement, OutputPathReplacesTheLastExtensionOfTheWholePath) {
  struct Case {
    const char* source;
    const char* output;
  };
  const Case cases[] = {
      {"page.txt", "HTML//page.html"},
      {"docs/page.txt", "HTML//docs/page.html"},
      {"docs\\page.txt", "HTML//docs\\page.html"},
      {"a.b.c", "HTML//a.b.html"},
      {"docs.old/readme", "HTML//docs.html"},
      {"page.", "HTML//page.html"},
      {".txt", "HTML//.html"},
      {"README", "HTML//README.html"},
      {"/abs/p.txt", "HTML///abs/p.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(output_path_for(c.source), c.output);
  }
}

class OpenOutputFile : public ::testing::Test {
 protected:
  // Opens the page of a source that exists, as the run driver does.
  std::optional<OpenedPage> open(const std::string& source_path) {
    const FileIdentity source = files.add_file(source_path, "source");
    // The step log is cleared after the source is added, so only what the open itself does is
    // compared.
    files.steps.clear();
    return open_output_file(source_path, source, not_to_read, files, report);
  }

  testing::MemoryFileSystem files;
  FilesNotToRead not_to_read;
  testing::MemorySink console;
  Report report{console};
};

// The file system is asked for "HTML/a.html" while the printed path keeps the double slash. An
// existing page is opened for writing and then emptied, in that order, and no directory is made.
TEST_F(OpenOutputFile, OpensDirectlyAndEmptiesAnOldPage) {
  files.add_file("HTML/a.html", "old content");
  std::optional<OpenedPage> output = open("a.txt");
  ASSERT_TRUE(output);
  EXPECT_EQ(output->path, "HTML//a.html");  // as the program prints it
  EXPECT_EQ(files.steps, (Steps{"write HTML/a.html", "empty HTML/a.html"}));
  EXPECT_EQ(files.content("HTML/a.html"), "");
  EXPECT_TRUE(files.made_directories.empty());
  EXPECT_EQ(console.text, "");
}

// The first write fails because HTML is missing. The directory is made once, a plain message is
// printed, and the write is tried again with no error counted.
TEST_F(OpenOutputFile, MakesTheMissingDirectoryOnceAndRetries) {
  files.require_directory("HTML");
  std::optional<OpenedPage> output = open("a.txt");
  ASSERT_TRUE(output);
  EXPECT_EQ(files.made_directories, (Steps{"HTML"}));
  EXPECT_EQ(files.steps, (Steps{"write HTML/a.html", "write HTML/a.html"}));
  EXPECT_EQ(console.text, "Creating OUT directory ...\n");
  EXPECT_EQ(report.error_count(), 0);
}

// When making the directory fails, the retried write fails too and one error with the printed path
// is reported; there is no third try.
TEST_F(OpenOutputFile, SecondFailureIsReportedAfterOneRetry) {
  files.require_directory("HTML");
  files.fail_make_directory = true;
  EXPECT_FALSE(open("docs/page.txt"));
  EXPECT_EQ(files.made_directories, (Steps{"HTML"}));
  EXPECT_EQ(files.steps, (Steps{"write HTML/docs/page.html", "write HTML/docs/page.html"}));
  EXPECT_EQ(console.text,
            "Creating OUT directory ...\n"
            "ERROR: OUT DIRECTORY NOT FOUND. FAILED IN WRITING HTML//docs/page.html\n");
  EXPECT_EQ(report.error_count(), 1);
}

// The steps through "photos/.." stay inside HTML, so the file is opened by its resolved name while
// the printed path keeps the steps.
TEST_F(OpenOutputFile, OpensAPathWithParentStepsByItsResolvedName) {
  std::optional<OpenedPage> output = open("photos/../index.txt");
  ASSERT_TRUE(output);
  EXPECT_EQ(output->path, "HTML//photos/../index.html");  // as the program prints it
  EXPECT_EQ(files.steps, (Steps{"write HTML/index.html"}));
  EXPECT_EQ(console.text, "");
}

// "../page" resolves outside HTML, so it is refused before any write or directory is tried.
TEST_F(OpenOutputFile, RefusesAPageOutsideTheOutputDirectoryBeforeOpeningAnything) {
  EXPECT_FALSE(open("../page.txt"));
  EXPECT_EQ(console.text,
            "ERROR: OUTPUT FILE HTML//../page.html IS OUTSIDE THE OUTPUT DIRECTORY\n");
  EXPECT_EQ(report.error_count(), 1);
  EXPECT_TRUE(files.steps.empty());
  EXPECT_TRUE(files.made_directories.empty());
}

// Each of these would put the page, or the bytes it writes over, somewhere it must not go.
TEST(OpenOutputFileRefusal, RefusesAPageThatMustNotBeWrittenBeforeEmptyingIt) {
  struct Case {
    const char* name;
    std::string source;
    std::string console;
  };
  const Case cases[] = {
      {"a device", "dev.txt", "ERROR: OUTPUT FILE HTML//dev.html IS NOT A REGULAR FILE\n"},
      {"a pipe without a reader", "pipe.txt",
       "ERROR: OUTPUT FILE HTML//pipe.html IS NOT A REGULAR FILE\n"},
      {"a link", "link.txt", "ERROR: OUTPUT FILE HTML//link.html IS A LINK\n"},
      {"the console", "log.txt", "ERROR: OUTPUT FILE HTML//log.html IS THE CONSOLE OUTPUT\n"},
      {"in a folder that leads outside", "away/a.txt",
       "ERROR: OUTPUT FILE HTML//away/a.html IS OUTSIDE THE OUTPUT DIRECTORY\n"},
  };
  // Each case builds a fresh file system that holds all five traps, so only the chosen source
  // decides which one is met. The checks after the refusal show that nothing was emptied, no
  // directory was made and no file was left open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem files;
    FilesNotToRead not_to_read;
    testing::MemorySink console;
    Report report(console);
    files.add_device("HTML/dev.html");
    files.refuse_writing["HTML/pipe.html"] = WriteFailure::not_a_file;
    files.refuse_writing["HTML/link.html"] = WriteFailure::link;
    // The console's file is registered through add_console with its FileIdentity, the same way a
    // run driver notes standard output.
    not_to_read.add_console(files.add_file("HTML/log.html", "the report so far\n"));
    // folders_outside marks HTML/away as leading outside the output directory, so a page in it is
    // refused even though its path looks inside.
    files.folders_outside.insert("HTML/away");
    files.add_file("HTML/away/a.html", "someone else's\n");
    const FileIdentity source = files.add_file(c.source, "source");
    EXPECT_FALSE(open_output_file(c.source, source, not_to_read, files, report));
    EXPECT_EQ(console.text, c.console);
    EXPECT_EQ(report.error_count(), 1);
    EXPECT_TRUE(files.made_directories.empty());
    EXPECT_EQ(files.content("HTML/log.html"), "the report so far\n");
    EXPECT_EQ(files.content("HTML/away/a.html"), "someone else's\n");
    EXPECT_EQ(files.open_files, 0);
  }
}

// When emptying fails, the missing-directory message is printed, the old content stays and nothing
// is left open.
TEST_F(OpenOutputFile, APageThatCannotBeEmptiedIsNotWrittenAndKeepsItsContent) {
  files.add_file("HTML/a.html", "the old page\n");
  files.fail_emptying.insert("HTML/a.html");
  EXPECT_FALSE(open("a.txt"));
  EXPECT_EQ(console.text, "ERROR: OUT DIRECTORY NOT FOUND. FAILED IN WRITING HTML//a.html\n");
  EXPECT_EQ(files.content("HTML/a.html"), "the old page\n");
  EXPECT_EQ(files.open_files, 0);
}

TEST(OpenOutputFilePathRules, EachSystemRefusesTheNamesItCannotWrite) {
  struct Case {
    const char* name;
    const char* source;
    bool windows;
    std::string console;  // empty: the page is opened
  };
  const std::string kInvalid = " IS NOT A VALID FILE NAME\n";
  const Case cases[] = {
      {"a device name on Windows", "con.txt", true, "ERROR: OUTPUT FILE HTML//con.html" + kInvalid},
      {"in upper case", "AUX.txt", true, "ERROR: OUTPUT FILE HTML//AUX.html" + kInvalid},
      {"in a folder", "docs\\nul.txt", true, "ERROR: OUTPUT FILE HTML//docs\\nul.html" + kInvalid},
      {"a colon on Windows", "a:b.txt", true, "ERROR: OUTPUT FILE HTML//a:b.html" + kInvalid},
      {"a backslash climbing out on Windows", "..\\up.txt", true,
       "ERROR: OUTPUT FILE HTML//..\\up.html IS OUTSIDE THE OUTPUT DIRECTORY\n"},
      {"an ordinary name on Linux", "con.txt", false, ""},
      {"a colon on Linux", "a:b.txt", false, ""},
      {"a backslash is a letter on Linux", "..\\up.txt", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem files;
    files.rules = c.windows ? PathRules{"/\\", true} : PathRules{"/", false};
    files.add_directory("HTML");
    FilesNotToRead not_to_read;
    testing::MemorySink console;
    Report report(console);
    const FileIdentity source = files.add_file(c.source, "source");
    EXPECT_EQ(open_output_file(c.source, source, not_to_read, files, report).has_value(),
              c.console.empty());
    EXPECT_EQ(console.text, c.console);
  }
}

// add_alias makes HTML/a.html another name for a.html, so the page would be the source itself. It
// is refused before emptying, so the source keeps "precious".
TEST_F(OpenOutputFile, RefusesAPageThatIsTheSourceItselfBeforeEmptyingIt) {
  const FileIdentity source = files.add_file("a.html", "precious\n");
  files.add_alias("HTML/a.html", "a.html");
  EXPECT_FALSE(open_output_file("a.html", source, not_to_read, files, report));
  EXPECT_EQ(console.text, "ERROR: OUTPUT FILE HTML//a.html IS THE SOURCE FILE\n");
  EXPECT_EQ(report.error_count(), 1);
  EXPECT_EQ(files.content("a.html"), "precious\n");
  EXPECT_EQ(files.open_files, 0);
}

}  // namespace
}  // namespace vuq
