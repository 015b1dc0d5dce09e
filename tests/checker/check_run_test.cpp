/*
 * Tests check_sources, the checker's run over a list of sources, in its findings and make-rules
 * modes, against an in-memory file system. The CheckRun fixture gives each test a disk that holds
 * an empty HTML output folder, a FilesNotToRead list and two memory sinks. check() runs the
 * sources through check_sources, keeps the outcome and returns the text on standard output. Most
 * tests compare that text whole, so they pin the wording, the line:column positions, the order of
 * findings and the closing summary together. Tests that need other arguments call check_sources
 * directly.
 */
#include "checker/check_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "io/line_reader.h"
#include "platform/platform.h"
#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace vuq {
namespace {

class CheckRun : public ::testing::Test {
 protected:
  // Pages are written into HTML/, so it exists by default; a page whose folder is absent draws a
  // missing-folder error, as the trips/alps.txt case below shows.
  CheckRun() { disk.add_directory("HTML"); }

  // out.text grows across calls, so a test that checks twice clears it in between; outcome is
  // replaced each time.
  std::string check(std::vector<const char*> sources, CheckMode mode = CheckMode::findings) {
    outcome = check_sources({sources.data(), sources.size()}, mode, disk, not_to_read, out, errors);
    return out.text;
  }

  testing::MemoryFileSystem disk;
  // Names the terminal taken as standard input and the console file; empty unless a test sets
  // them.
  FilesNotToRead not_to_read;
  testing::MemorySink out;
  testing::MemorySink errors;
  CheckOutcome outcome = CheckOutcome::could_not_run;
};

TEST_F(CheckRun, ACleanSiteGivesOnlyTheSummaryAndWritesNothing) {
  // Only img/1.png is added, and the site comes out clean, so the link's arguments lead to it; a
  // clean run puts the summary alone on out.
  disk.add_file("img/1.png");
  disk.add_file("a.txt", "<p>\nVUQ_Foto_Link(../img/$.png, ../img/$.png, t, 1, 1)\n");
  EXPECT_EQ(check({"a.txt"}), "1 source checked: 0 errors, 0 warnings\n");
  EXPECT_EQ(outcome, CheckOutcome::clean);
  // The checker works out the page but writes nothing: HTML//a.html, named with the converter's
  // doubled slash, stays absent, and no folder is made.
  EXPECT_EQ(disk.find("HTML//a.html"), nullptr);
  EXPECT_TRUE(disk.made_directories.empty());
}

// The silencing itself is FileSilences' and the forms are their writers'; the run asks for the
// silence of each finding it shows and counts it apart.
TEST_F(CheckRun, ASilencedFindingIsCountedApartAndLeavesTheSiteClean) {
  // The comment silences the missing-file finding of the next line; it is counted in parentheses,
  // not as a warning, so the outcome stays clean.
  disk.add_file("a.txt",
                "<!-- vuq2html-check: ignore missing-file -->\n<img src=\"../gone.png\">\n");
  EXPECT_EQ(check({"a.txt"}), "1 source checked: 0 errors, 0 warnings (1 silenced)\n");
  EXPECT_EQ(outcome, CheckOutcome::clean);
}

TEST_F(CheckRun, TheCountsGivenBackAreThoseOfTheSummary) {
  // Three findings: the first image's is silenced, the second image's is a warning, and the import
  // of a file that is not there is an error, giving 1, 1 and 1 as the summary states.
  disk.add_file("a.txt",
                "<!-- vuq2html-check: ignore missing-file -->\n<img src=\"../gone.png\">\n"
                "<img src=\"../lost.png\">\nVUQ_Import(gone.inc)\n");
  const char* sources[] = {"a.txt"};
  FindingCounts counts;
  // The full argument list: default finding options, the page limit, the site root, and the counts
  // to fill.
  check_sources({sources, 1}, CheckMode::findings, disk, not_to_read, out, errors, {},
                MemoryPage::kLimit, SiteRoot{}, &counts);
  // A search rather than an equality, since the findings come before the summary line.
  EXPECT_NE(out.text.find("1 source checked: 1 error, 1 warning (1 silenced)\n"), std::string::npos)
      << out.text;
  EXPECT_EQ(counts.sources, 1U);
  EXPECT_EQ(counts.errors, 1);
  EXPECT_EQ(counts.warnings, 1);
  EXPECT_EQ(counts.silenced, 1);
}

TEST_F(CheckRun, CommentsAreTakenAsTheLinesAreConvertedNotReadAgain) {
  // ignore-file silences missing-file for the whole imported file, so the x.html link brings none;
  // with the line silence in a.txt that makes 2 silenced.
  disk.add_file("p.inc",
                "<!-- vuq2html-check: ignore-file missing-file -->\n<a href=\"x.html\">\n");
  disk.add_file("a.txt",
                "VUQ_Import(p.inc)\n<!-- vuq2html-check: ignore missing-file -->\n"
                "<img src=\"../gone.png\">\n");
  EXPECT_EQ(check({"a.txt"}), "1 source checked: 0 errors, 0 warnings (2 silenced)\n");
  for (const char* name : {"a.txt", "p.inc"}) {
    SCOPED_TRACE(name);
    // disk.steps logs each read as "read NAME"; one read each shows that the silencing comments
    // were taken during conversion, with no second pass over the files.
    EXPECT_EQ(std::count(disk.steps.begin(), disk.steps.end(), std::string("read ") + name), 1);
  }
}

TEST_F(CheckRun, FindingsInTheFormatAsked) {
  disk.add_file("a.txt", "<img src=\"../gone.png\">\n");
  const char* sources[] = {"a.txt"};
  FindingOptions options;
  options.format = FindingFormat::json;
  // Silencing missing_file through the options still prints the finding, marked as suppressed, and
  // leaves the outcome clean; the JSON array opens with "[" and ends with "]", each on a line of
  // its own.
  options.silenced_checks = {Check::missing_file};
  EXPECT_EQ(
      check_sources({sources, 1}, CheckMode::findings, disk, not_to_read, out, errors, options),
      CheckOutcome::clean);
  EXPECT_EQ(out.text.substr(0, 2), "[\n");
  EXPECT_NE(out.text.find("\"suppressed\": true}\n]\n"), std::string::npos);
}

TEST_F(CheckRun, AFindingOfASharedImportIsShownOnceAfterThePagesWithWhereItIsImported) {
  // parts/head.inc is imported by both pages. Its two findings come once, after b.txt's own, each
  // with a note at its first import, a.txt:1:12; column 12 is the first byte after "VUQ_Import(",
  // and column 11 on head.inc's second line the first after the img tag's opening quote.
  // ../logo.png, read from HTML/, is logo.png in the site folder, which is not there. The x.inc
  // import inside head.inc is not carried out, so x.inc draws no not-found error.
  disk.add_file("parts/head.inc", "<html>\n<img src=\"../logo.png\">\n  VUQ_Import(x.inc)\n");
  disk.add_file("a.txt", "VUQ_Import(parts/head.inc)\n<p>a</p>\n");
  disk.add_file("b.txt", "<p>b</p>\nVUQ_Import(parts/head.inc)\nVUQ_Improt(x)\n");
  EXPECT_EQ(check({"a.txt", "b.txt"}),
            "b.txt:3:1: warning: 'VUQ_Improt' is no directive: the line is copied as text "
            "[unknown-directive]\n"
            "b.txt:3:1: note: did you mean VUQ_Import?\n"
            "parts/head.inc:2:11: warning: '../logo.png' is not there: from HTML/ it would be "
            "logo.png [missing-file]\n"
            "a.txt:1:12: note: 'parts/head.inc' is imported here; 1 other page imports it too\n"
            "parts/head.inc:3:3: warning: VUQ_Import in an imported file is copied into the page "
            "as text, not carried out [imported-directive]\n"
            "a.txt:1:12: note: 'parts/head.inc' is imported here; 1 other page imports it too\n"
            "2 sources checked: 0 errors, 3 warnings\n");
}

// The page a link waits for is made again at the end, for its ids alone: what its own lines
// brought is not found twice.
TEST_F(CheckRun, AFragmentOfAPageMadeBeforeIsAnsweredAfterTheOtherFindings) {
  // b.txt's id x answers b.html#x. b.html#y is answered only after c.txt's findings, and b.txt's
  // unknown-directive warning is not shown again when its page is remade. Column 30 is the first
  // byte after the second `<a href="`: the first tag takes 19 bytes, the blank one more, and `<a
  // href="` nine.
  disk.add_file("b.txt", "VUQ_import(x.inc)\n<p id=\"x\">\n");
  disk.add_file("a.txt", "<a href=\"b.html#x\"> <a href=\"b.html#y\">\n");
  disk.add_file("c.txt", "VUQ_exclude(c)\n");
  EXPECT_EQ(check({"b.txt", "a.txt", "c.txt"}),
            "b.txt:1:1: warning: 'VUQ_import' is no directive: the line is copied as text "
            "[unknown-directive]\n"
            "b.txt:1:1: note: did you mean VUQ_Import?\n"
            "c.txt:1:1: warning: 'VUQ_exclude' is no directive: the line is copied as text "
            "[unknown-directive]\n"
            "c.txt:1:1: note: did you mean VUQ_Exclude?\n"
            "a.txt:1:30: warning: 'b.html#y': HTML/b.html has no id 'y' [missing-fragment]\n"
            "3 sources checked: 0 errors, 3 warnings\n");
}

TEST_F(CheckRun, ALineTooLongIsTheConvertersErrorAtItsLine) {
  // endless.inc holds one line a byte over kLongestLine, with no newline. Imported, its error
  // lands at the import, a.txt:2:12; the same line in b.txt is reported at its own line, column 1.
  // The message states the limit as 16777216 bytes, written here as a literal, so it has to agree
  // with kLongestLine.
  const std::string longest(kLongestLine, 'x');
  disk.add_file("endless.inc", longest + "y");
  disk.add_file("a.txt", "<p>\nVUQ_Import(endless.inc)\n");
  disk.add_file("b.txt", "<p>\n" + longest + "y\n");
  EXPECT_EQ(check({"a.txt", "b.txt"}),
            "a.txt:2:12: error: the converter reports \"ERROR: LINE TOO LONG IN endless.inc\" "
            "[converter-error]\n"
            "b.txt:2:1: error: the line goes on past 16777216 bytes: the converter cuts it there, "
            "reports \"ERROR: LINE TOO LONG IN b.txt\" and converts no more of the source "
            "[converter-error]\n"
            "2 sources checked: 2 errors, 0 warnings\n");
}

TEST_F(CheckRun, ABackslashSeparatesFoldersOnlyWhereTheSystemSaysSo) {
  // With "/" as the only separator, b\x.txt is one file name in the site folder and its page lies
  // in HTML/ itself; once a backslash also separates, the page lies in HTML/b, which is not there.
  disk.rules = {"/", false};
  disk.add_file("b\\x.txt", "<p>\n");
  // The converter writes HTML/b\x.html, in HTML/ itself.
  EXPECT_EQ(check({"b\\x.txt"}), "1 source checked: 0 errors, 0 warnings\n");
  disk.rules = {"/\\", true};
  out.text.clear();
  EXPECT_EQ(check({"b\\x.txt"}),
            "b\\x.txt: error: the folder HTML/b of its page is not there [missing-folder]\n"
            "b\\x.txt: note: make it with: mkdir HTML\\b\n"
            "1 source checked: 1 error, 0 warnings\n");
}

TEST_F(CheckRun, PagesTheConverterWouldNotWrite) {
  // Seven names. a.txt, given twice and once as ./a.txt, makes HTML/a.html with no finding, while
  // a.md makes the same page and draws the same-page warning. missing.txt and a.old are not there,
  // and trips/alps.txt lacks its page folder. Every name counts in the summary, 7 sources with 3
  // errors, and the mkdir hint takes the form of the platform the test runs on.
  disk.add_file("a.txt", "<p>\n");
  disk.add_file("a.md", "<p>\n");
  disk.add_file("trips/alps.txt", "<p>\n");
  // The same source named twice makes the same page twice, which is no harm; a source that is
  // not there makes no page.
  EXPECT_EQ(
      check({"a.txt", "missing.txt", "trips/alps.txt", "a.txt", "./a.txt", "a.md", "a.old"}),
      "a.md: warning: makes the same page as a.txt: HTML/a.html holds only the later one "
      "[same-page]\n"
      "missing.txt: error: cannot be read: the converter reports \"ERROR: missing.txt NOT "
      "FOUND\" [converter-error]\n"
      "trips/alps.txt: error: the folder HTML/trips of its page is not there "
      "[missing-folder]\n"
      "trips/alps.txt: note: make it with: " +
          std::string(platform::has_device_names() ? "mkdir HTML\\trips" : "mkdir -p HTML/trips") +
          "\n"
          "a.old: error: cannot be read: the converter reports \"ERROR: a.old NOT FOUND\" "
          "[converter-error]\n"
          "7 sources checked: 3 errors, 1 warning\n");
}

TEST_F(CheckRun, AnOutputFolderThatIsALinkLeadingNowhereRefusesEveryPage) {
  // With HTML gone and refused as a link that leads nowhere, the page is refused, and a note gives
  // the reason.
  disk.remove("HTML");
  disk.refuse_writing["HTML"] = WriteFailure::link;
  disk.add_file("a.txt", "<p>\n");
  EXPECT_EQ(check({"a.txt"}),
            "a.txt: error: the converter will not write its page: \"ERROR: OUT DIRECTORY NOT "
            "FOUND. FAILED IN WRITING HTML//a.html\" [page-refused]\n"
            "a.txt: note: HTML is a link that leads nowhere\n"
            "1 source checked: 1 error, 0 warnings\n");
}

// Standard input is where the user chose to type; any other terminal would wait for ever.
TEST_F(CheckRun, ATerminalIsReadAsASourceOnlyAsStandardInput) {
  // tty1 is a terminal other than standard input, so it is not read and is an error; tty0 is set
  // as standard input and is read without a finding, yet both count as sources.
  disk.add_terminal("tty1");
  not_to_read.set_standard_input(disk.add_terminal("tty0"));
  EXPECT_EQ(check({"tty1", "tty0"}),
            "tty1: error: is the console: it is not read [converter-error]\n"
            "2 sources checked: 1 error, 0 warnings\n");
}

TEST_F(CheckRun, AFindingInAnExcludedLinePointsIntoItsArgument) {
  // Column 23 is the first byte of the URL: "VUQ_Exclude(" takes 12 bytes and `<img src="` ten
  // more.
  disk.add_file("a.txt", "VUQ_Exclude(<img src=\"../gone.png\">)\n");
  EXPECT_EQ(check({"a.txt"}),
            "a.txt:1:23: warning: '../gone.png' is not there: from HTML/ it would be gone.png "
            "[missing-file]\n"
            "1 source checked: 0 errors, 1 warning\n");
}

// Not there, a folder, the console, and the page being written (left by an earlier run); each
// name that stands for something that does not open says what it is; and a device or a file of
// /proc, which the converter would read but the checker must not.
TEST_F(CheckRun, ImportsTheConverterCannotOrMustNotRead) {
  // The console lies outside the site, but brings nothing into the page.
  const FileIdentity console = disk.add_file("../console.log");
  // Registered as the console, ../console.log draws the converter's own console message rather
  // than a not-found error.
  not_to_read.add_console(console);
  disk.add_file("parts/head.inc");
  // HTML/a.html is the page a.txt makes, so importing it draws the converter's output-file error.
  disk.add_file("HTML/a.html", "<p>from an earlier run</p>\n");
  struct Unreadable {
    const char* name;
    ReadFailure why;
  };
  const Unreadable unreadable[] = {
      {"secret.inc", ReadFailure::no_permission},
      {"sock", ReadFailure::socket},
      {"fifo", ReadFailure::pipe},
      {"modem", ReadFailure::device},
      {"dangling.inc", ReadFailure::link_nowhere},
      {"loop.inc", ReadFailure::link_loop},
      {"worn.inc", ReadFailure::disk_failure},
      {"odd.inc", ReadFailure::other},
  };
  std::string source =
      "VUQ_Import(gone.inc)\nVUQ_Import(../console.log)\nVUQ_Import(parts)\n"
      "VUQ_Import(HTML/a.html)\nVUQ_Import(Parts/head.inc)\n";
  for (const Unreadable& u : unreadable) {
    disk.add_file(u.name);
    disk.refuse_reading[u.name] = u.why;
    source += "VUQ_Import(" + std::string(u.name) + ")\n";
  }
  // Were they read, their links and directives would bring findings of their own.
  disk.add_device("/dev/kmsg", "<a href=\"gone.html\">\n");
  disk.add_kernel_file("/proc/self/status", "VUQ_Exclude(x)\n");
  source += "VUQ_Import(/dev/kmsg)\nVUQ_Import(/proc/self/status)\n";
  disk.add_file("a.txt", source);
  EXPECT_EQ(check({"a.txt"}),
            "a.txt:1:12: error: the file 'gone.inc' is not there [import-not-found]\n"
            "a.txt:2:12: error: the converter reports \"ERROR: File ../console.log is the "
            "console output\" [converter-error]\n"
            "a.txt:3:12: error: 'parts' is a folder, not a file [import-not-found]\n"
            "a.txt:4:12: error: the converter reports \"ERROR: File HTML/a.html is the output "
            "file\" [converter-error]\n"
            "a.txt:5:12: error: the file 'Parts/head.inc' is not there [import-not-found]\n"
            "a.txt:5:12: note: the name matches 'parts/head.inc' only where letter case does not "
            "count\n"
            "a.txt:6:12: error: 'secret.inc' may not be read: no permission for it, or for a "
            "folder on its way [import-not-found]\n"
            "a.txt:7:12: error: 'sock' is a socket, which does not open as a file "
            "[import-not-found]\n"
            "a.txt:8:12: error: 'fifo' is a pipe that does not open [import-not-found]\n"
            "a.txt:9:12: error: 'modem' is a device that does not open [import-not-found]\n"
            "a.txt:10:12: error: 'dangling.inc' is a link that leads nowhere [import-not-found]\n"
            "a.txt:11:12: error: 'loop.inc' leads through links that go round in a loop "
            "[import-not-found]\n"
            "a.txt:12:12: error: 'worn.inc' is there, but the disk fails to read it (an "
            "input/output error) [import-not-found]\n"
            "a.txt:13:12: error: the file 'odd.inc' does not open [import-not-found]\n"
            "a.txt:14:12: warning: the import reads '/dev/kmsg', a device: the checker does not "
            "read it, so what the converter would put in the page cannot be known "
            "[import-outside]\n"
            "a.txt:14:12: note: copy what the page needs into a file of the site, and import "
            "that\n"
            "a.txt:15:12: warning: the import reads '/proc/self/status', a file that the kernel "
            "makes as it is read: the checker does not read it, so what the converter would put "
            "in the page cannot be known [import-outside]\n"
            "a.txt:15:12: note: copy what the page needs into a file of the site, and import "
            "that\n"
            "1 source checked: 13 errors, 2 warnings\n");
  // Each is a finding of the check, which is complete.
  EXPECT_EQ(outcome, CheckOutcome::found);
  // Findings, however many, are no run error: nothing goes to errors.
  EXPECT_EQ(errors.text, "");
}

// A source that reading could change is not read either: its page cannot be known, and make
// gets no rule for it.
TEST_F(CheckRun, ASourceWhoseReadingHasEffectsIsNotChecked) {
  disk.add_device("kmsg.txt", "<a href=\"gone.html\">\n");
  // In findings mode a device source is a check-failed error; in make-rules mode its page gets a
  // comment instead of a rule, and the run is could_not_run, since make would lack that rule.
  EXPECT_EQ(check({"kmsg.txt"}),
            "kmsg.txt: error: is a device: the checker does not read it, so its page cannot be "
            "known [check-failed]\n"
            "1 source checked: 1 error, 0 warnings\n");
  out.text.clear();
  EXPECT_EQ(check({"kmsg.txt"}, CheckMode::make_rules),
            "# vuq2html-check: no rule for HTML/kmsg.html: its source is not read: a device\n");
  EXPECT_EQ(outcome, CheckOutcome::could_not_run);
}

TEST_F(CheckRun, MakeRulesNameEachPageItsSourceAndItsImports) {
  disk.add_file("parts/head.inc", "<html>\n");
  disk.add_file("my page.txt", "VUQ_Import(parts/head.inc)\nVUQ_Import(parts/head.inc)\n");
  disk.add_file("b.txt", "VUQ_Foto_Link(a$, b$, c, 1, six)\n");
  // The space in my page.txt is escaped with a backslash, and parts/head.inc, imported twice, is
  // listed once; b.txt imports nothing, so its rule names its source alone.
  EXPECT_EQ(check({"my page.txt", "b.txt"}, CheckMode::make_rules),
            "HTML/my\\ page.html: my\\ page.txt parts/head.inc\n"
            "HTML/b.html: b.txt\n");
  EXPECT_EQ(outcome, CheckOutcome::clean);
  EXPECT_EQ(errors.text, "");
}

// A page whose rule would lack a file, or that the converter would not make, is left out: make
// must stop rather than go on with a rule that is missing or short.
TEST_F(CheckRun, MakeRulesLeaveOutAPageWhoseFilesCannotAllBeRead) {
  disk.add_file("parts/head.inc", "<html>\n");
  disk.add_file("parts/broken.inc", "<p>\n");
  // broken.inc fails to open, torn.inc and torn.txt fail to read, and gone.txt is never added;
  // long.txt imports head.inc only after a line that is too long, and f.txt imports a kernel file,
  // so each loses its rule for its own reason.
  disk.fail_opening.insert("parts/broken.inc");
  disk.add_file("parts/torn.inc", "<p>\n");
  disk.fail_reading.insert("parts/torn.inc");
  disk.add_file("torn.txt", "<p>\n");
  disk.fail_reading.insert("torn.txt");
  disk.add_file("a.txt", "VUQ_Import(parts/head.inc)\nVUQ_Import(parts/gone.inc)\n");
  disk.add_file("b.txt", "VUQ_Import(parts/broken.inc)\nVUQ_Import(parts/head.inc)\n");
  disk.add_file("c.txt", "VUQ_Import(parts/torn.inc)\n");
  disk.add_file("trips/e.txt", "<p>\n");
  disk.add_file("long.txt", std::string(kLongestLine, 'x') + "y\nVUQ_Import(parts/head.inc)\n");
  disk.add_file("d.txt", "VUQ_Import(parts/head.inc)\n");
  disk.add_kernel_file("/proc/self/status", "Name: vuq\n");
  disk.add_file("f.txt", "VUQ_Import(/proc/self/status)\n");
  // Each lost page appears twice, as a "# " comment on out and as a line on errors, in the order
  // of the sources; only d.txt, whose files all read, gets a rule, yet the outcome is
  // could_not_run.
  const std::vector<std::string> lost = {
      "no rule for HTML/a.html: its import parts/gone.inc cannot be read",
      "no rule for HTML/b.html: its import parts/broken.inc cannot be read",
      "no rule for HTML/c.html: its import parts/torn.inc cannot be read",
      "no rule for HTML/torn.html: reading its source fails",
      "no rule for HTML/gone.html: the converter makes no page (gone.txt: cannot be read: the "
      "converter reports \"ERROR: gone.txt NOT FOUND\")",
      "no rule for HTML/trips/e.html: the converter makes no page (trips/e.txt: the folder "
      "HTML/trips of its page is not there)",
      "no rule for HTML/long.html: its source has a line longer than " +
          std::to_string(kLongestLine) + " bytes",
      "no rule for HTML/f.html: its import /proc/self/status is not read: a file that the kernel "
      "makes as it is read",
  };
  std::string comments;
  std::string error_lines;
  for (const std::string& line : lost) {
    comments += "# vuq2html-check: " + line + "\n";
    error_lines += "vuq2html-check: " + line + "\n";
  }
  EXPECT_EQ(check({"a.txt", "b.txt", "c.txt", "torn.txt", "gone.txt", "trips/e.txt", "long.txt",
                   "f.txt", "d.txt"},
                  CheckMode::make_rules),
            comments + "HTML/d.html: d.txt parts/head.inc\n");
  EXPECT_EQ(errors.text, error_lines);
  EXPECT_EQ(outcome, CheckOutcome::could_not_run);
}

// The eighth argument is the page limit, 50 here: big.inc alone brings 101 bytes, so the page
// passes the limit and gets no rule, reported on out and on errors alike.
TEST(MakeRules, APageThatPassesItsLimitIsLeftOut) {
  testing::MemoryFileSystem disk;
  disk.add_directory("HTML");
  disk.add_file("parts/big.inc", std::string(100, 'x') + "\n");
  disk.add_file("parts/late.inc", "<p>\n");
  disk.add_file("a.txt", "VUQ_Import(parts/big.inc)\nVUQ_Import(parts/late.inc)\n");
  FilesNotToRead not_to_read;
  testing::MemorySink out;
  testing::MemorySink errors;
  const char* sources[] = {"a.txt"};
  EXPECT_EQ(
      check_sources({sources, 1}, CheckMode::make_rules, disk, not_to_read, out, errors, {}, 50),
      CheckOutcome::could_not_run);
  EXPECT_EQ(out.text, "# vuq2html-check: no rule for HTML/a.html: the page passes 50 bytes\n");
  EXPECT_EQ(errors.text, "vuq2html-check: no rule for HTML/a.html: the page passes 50 bytes\n");
}

// Output that could not be written is a result lost, in either mode.
TEST(CheckSources, OutputThatCannotBeWrittenEndsTheRunAsNotRun) {
  // Both modes run with an out sink built with 4, into which the output cannot all be written;
  // each ends could_not_run, with one line on errors naming what was lost.
  struct Case {
    const char* name;
    CheckMode mode;
    const char* error;
  };
  const Case cases[] = {
      {"findings", CheckMode::findings, "vuq2html-check: the findings could not all be written\n"},
      {"make rules", CheckMode::make_rules,
       "vuq2html-check: the make rules could not all be written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem disk;
    disk.add_directory("HTML");
    disk.add_file("a.txt", "<p>\n");
    FilesNotToRead not_to_read;
    testing::MemorySink out(4);
    testing::MemorySink errors;
    const char* sources[] = {"a.txt"};
    EXPECT_EQ(check_sources({sources, 1}, c.mode, disk, not_to_read, out, errors),
              CheckOutcome::could_not_run);
    EXPECT_EQ(errors.text, c.error);
  }
}

TEST_F(CheckRun, AUtf16SourceIsToldToBeSavedAsUtf8) {
  disk.add_file("a.txt", std::string("\xFF\xFE<\0p\0>\0", 8));
  EXPECT_EQ(check({"a.txt"}),
            "a.txt:1:1: warning: the file is saved as UTF-16 (it begins with its byte-order "
            "mark): save it as UTF-8 [utf16]\n"
            "1 source checked: 0 errors, 1 warning\n");
}

}  // namespace
}  // namespace vuq
