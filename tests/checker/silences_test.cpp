/*
 * Tests how comments such as "<!-- vuq2html-check: ignore missing-file -->" and "ignore-file"
 * silence findings. FileSilences is fed lines one at a time through read_line with their numbers
 * from 1, then answers covers(check, line) and keeps the words it could not use as mistakes.
 * Silences holds a file system and the checks silenced on the command line, and answers
 * of(finding) with none, in_source or by_option. It learns a file's comments either from lines the
 * run hands over through first_sight or begin_source, or by reading the file itself. The disk's
 * step log shows how often each file was read.
 */
#include "checker/silences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

TEST(FileSilences, ACommentSilencesItsLineTheNextWhenAloneOrTheWholeFile) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Check check;
    std::size_t line;
    bool covered;
  };
  const Case cases[] = {
      {"its own line",
       {"<p>x</p> <!-- vuq2html-check: ignore missing-file -->"},
       Check::missing_file,
       1,
       true},
      {"not the next line when text shares its line",
       {"<p>x</p> <!-- vuq2html-check: ignore missing-file -->", "<img src=a.png>"},
       Check::missing_file,
       2,
       false},
      {"the next line when alone, blanks and a CR around it",
       {"  <!--vuq2html-check: ignore dropped-text-->\t\r", "x VUQ_Import(a)"},
       Check::dropped_text,
       2,
       true},
      {"not two lines on",
       {"<!-- vuq2html-check: ignore missing-file -->", "", "x"},
       Check::missing_file,
       3,
       false},
      {"another check stays",
       {"<!-- vuq2html-check: ignore missing-file -->", "x"},
       Check::dropped_text,
       2,
       false},
      {"names separated by commas and blanks",
       {"<!-- vuq2html-check: ignore missing-file, dropped-text,check-code -->", "x"},
       Check::check_code,
       2,
       true},
      {"a second comment on the line",
       {"<!-- a --> <!-- vuq2html-check: ignore missing-file --> <!-- b -->"},
       Check::missing_file,
       1,
       true},
      {"ignore-file covers every line",
       {"x", "<!-- vuq2html-check: ignore-file utf16 -->"},
       Check::utf16,
       1,
       true},
      {"ignore-file covers the whole file",
       {"<!-- vuq2html-check: ignore-file same-page -->"},
       Check::same_page,
       0,
       true},
      {"a line's comment does not cover the whole file",
       {"<!-- vuq2html-check: ignore same-page -->"},
       Check::same_page,
       0,
       false},
      {"an unknown word instead of ignore",
       {"<!-- vuq2html-check: ingore missing-file -->"},
       Check::missing_file,
       1,
       false},
      {"another tool's comment",
       {"<!-- lint: ignore missing-file -->"},
       Check::missing_file,
       1,
       false},
      {"a comment left open",
       {"<!-- vuq2html-check: ignore missing-file"},
       Check::missing_file,
       1,
       false},
      {"a misspelt check is passed over, the others count",
       {"<!-- vuq2html-check: ignore mising-file dropped-text -->"},
       Check::dropped_text,
       1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileSilences silences;
    for (std::size_t i = 0; i < c.lines.size(); ++i) silences.read_line(c.lines[i], i + 1);
    EXPECT_EQ(silences.covers(c.check, c.line), c.covered);
  }
}

TEST(FileSilences, KeepsAWordThatIsNoCheckOrNoVerbAsAMistake) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<FileSilences::Mistake> mistakes;
  };
  // Columns count from 1. In "x <!-- vuq2html-check: ignore mising-file,utf16 -->" the bad word
  // follows 30 bytes, so its column is 31. With no verb, an empty word is kept at column 21, just
  // past the colon. is_check tells a bad check name from a bad verb.
  const Case cases[] = {
      {"names that are checks", "<!-- vuq2html-check: ignore missing-file, utf16 -->", {}},
      {"a misspelt check",
       "x <!-- vuq2html-check: ignore mising-file,utf16 -->",
       {{1, 31, "mising-file", true}}},
      {"a misspelt verb",
       "<!-- vuq2html-check: ingore missing-file -->",
       {{1, 22, "ingore", false}}},
      {"no verb", "<!-- vuq2html-check: -->", {{1, 21, "", false}}},
      {"another tool's comment", "<!-- lint: ingore x -->", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileSilences silences;
    silences.read_line(c.line, 1);
    // ASSERT stops the case before indexing past the end when the counts differ.
    ASSERT_EQ(silences.mistakes().size(), c.mistakes.size());
    for (std::size_t i = 0; i < c.mistakes.size(); ++i) {
      EXPECT_EQ(silences.mistakes()[i].column, c.mistakes[i].column);
      EXPECT_EQ(silences.mistakes()[i].word, c.mistakes[i].word);
      EXPECT_EQ(silences.mistakes()[i].is_check, c.mistakes[i].is_check);
    }
  }
}

class SilencesOfFindings : public ::testing::Test {
 protected:
  // Counts the "read <name>" entries in the disk's step log, one for each time Silences read that
  // file itself.
  std::size_t reads_of(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count(disk.steps.begin(), disk.steps.end(), "read " + name));
  }

  testing::MemoryFileSystem disk;
};

TEST_F(SilencesOfFindings, TheCommandLineFirstThenTheCommentsOfTheFileReadOnce) {
  disk.add_file("a.txt", "<!-- vuq2html-check: ignore missing-file -->\n<img src=x.png>\n");
  Silences silences(disk, {Check::same_page});
  EXPECT_EQ(silences.of(line_finding(Check::missing_file, "a.txt", 2, 1, "x")), Silence::in_source);
  EXPECT_EQ(silences.of(line_finding(Check::missing_file, "a.txt", 3, 1, "x")), Silence::none);
  EXPECT_EQ(silences.of(file_finding(Check::same_page, "a.txt", "x")), Silence::by_option);
  EXPECT_EQ(reads_of("a.txt"), 1U);
}

// first_sight gives a FileSilences to fill only the first time a path is seen, and nullptr
// afterwards. The handed-over line replaces the file on disk, so the disk's ignore-file utf16 is
// never seen and a.txt is never read. A trailing newline in the handed-over line does not stop the
// comment from counting.
TEST_F(SilencesOfFindings, AFileWhoseLinesTheRunHandedOverIsNotReadAgain) {
  disk.add_file("a.txt", "<!-- vuq2html-check: ignore-file utf16 -->\n");
  Silences silences(disk, {});
  FileSilences* seen = silences.first_sight("a.txt");
  ASSERT_NE(seen, nullptr);
  seen->read_line("<!-- vuq2html-check: ignore missing-file -->\n", 1);
  EXPECT_EQ(silences.first_sight("a.txt"), nullptr);
  EXPECT_EQ(silences.of(line_finding(Check::missing_file, "a.txt", 2, 1, "x")), Silence::in_source);
  EXPECT_EQ(silences.of(line_finding(Check::utf16, "a.txt", 1, 1, "x")), Silence::none);
  EXPECT_EQ(reads_of("a.txt"), 0U);
}

// begin_source gives the FileSilences for the source now being converted. When the next source
// begins, the previous one's comments are kept only if it had any: marked.txt stays known without
// a read, while plain.txt had to be read again once. A path already seen gets nullptr from
// begin_source.
TEST_F(SilencesOfFindings, ASourceIsKeptPastTheNextOnlyWhenItHasComments) {
  disk.add_file("plain.txt", "x\n");
  disk.add_file("marked.txt", "<!-- vuq2html-check: ignore-file utf16 -->\n");
  Silences silences(disk, {});
  silences.begin_source("plain.txt")->read_line("x", 1);
  EXPECT_EQ(silences.of(line_finding(Check::utf16, "plain.txt", 1, 1, "x")), Silence::none);
  silences.begin_source("marked.txt")->read_line("<!-- vuq2html-check: ignore-file utf16 -->", 1);
  EXPECT_EQ(silences.of(line_finding(Check::utf16, "marked.txt", 1, 1, "x")), Silence::in_source);
  EXPECT_EQ(silences.begin_source("next.txt") != nullptr, true);
  EXPECT_EQ(silences.of(line_finding(Check::utf16, "marked.txt", 1, 1, "x")), Silence::in_source);
  EXPECT_EQ(reads_of("marked.txt"), 0U);
  // Only a finding about a source after its own time reads it again.
  EXPECT_EQ(silences.of(line_finding(Check::utf16, "plain.txt", 1, 1, "x")), Silence::none);
  EXPECT_EQ(reads_of("plain.txt"), 1U);
  EXPECT_EQ(silences.begin_source("marked.txt"), nullptr);
}

TEST_F(SilencesOfFindings, AFileReadForItsCommentsIsNotSeenAgain) {
  disk.add_file("a.txt", "x\n");
  Silences silences(disk, {});
  // Reading a.txt for this finding counts as seeing it, so first_sight refuses it afterwards.
  EXPECT_EQ(silences.of(file_finding(Check::same_page, "a.txt", "x")), Silence::none);
  EXPECT_EQ(silences.first_sight("a.txt"), nullptr);
}

TEST_F(SilencesOfFindings, MistakesOfTheFilesSeenAreFindingsOnce) {
  disk.add_file("b.txt", "<!-- vuq2html-check: ignore-file mising-file -->\n");
  Silences silences(disk, {});
  silences.begin_source("a.txt")->read_line("<!-- vuq2html-check: ignore mising-file -->", 3);
  silences.first_sight("c.inc")->read_line("<!-- vuq2html-check: ignore-file x -->", 1);
  // A file read only for a finding's sake is not one the run converts.
  EXPECT_EQ(silences.of(file_finding(Check::same_page, "b.txt", "x")), Silence::none);
  std::vector<Finding> findings;
  silences.add_mistakes(findings);
  ASSERT_EQ(findings.size(), 2U);
  EXPECT_EQ(findings[1].path, "c.inc");
  EXPECT_EQ(findings[1].column, 34U);
  EXPECT_EQ(findings[0].check, Check::silence_unknown);
  EXPECT_EQ(findings[0].path, "a.txt");
  EXPECT_EQ(findings[0].line, 3U);
  EXPECT_EQ(findings[0].column, 29U);
  EXPECT_EQ(findings[0].message,
            "'mising-file' is no check: the comment silences nothing by this name");
  findings.clear();
  silences.add_mistakes(findings);
  EXPECT_TRUE(findings.empty());
}

// A device, a kernel file and a missing path all answer none even though the first two hold an
// ignore-file comment, and the device is never read.
TEST_F(SilencesOfFindings, OnlyARegularFileIsReadForItsComments) {
  const std::string comment = "<!-- vuq2html-check: ignore-file utf16 -->\n";
  disk.add_device("dev", comment);
  disk.add_kernel_file("proc", comment);
  Silences silences(disk, {});
  for (const char* name : {"dev", "proc", "missing"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(silences.of(line_finding(Check::utf16, name, 1, 1, "x")), Silence::none);
  }
  EXPECT_EQ(reads_of("dev"), 0U);
}

// A check silenced on the command line is answered before any comment is looked for, so the file
// is never read.
TEST_F(SilencesOfFindings, AFileSilencedByTheCommandLineIsNotRead) {
  disk.add_file("a.txt", "x\n");
  Silences silences(disk, {Check::missing_file});
  EXPECT_EQ(silences.of(line_finding(Check::missing_file, "a.txt", 1, 1, "x")), Silence::by_option);
  EXPECT_EQ(reads_of("a.txt"), 0U);
}

}  // namespace
}  // namespace vuq
