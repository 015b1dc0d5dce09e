/*
 * Tests the saved build state: state_text writes a BuildState as lines starting with a version
 * header, parse_state reads it back or gives nothing for any text that is not a whole state,
 * content_digest fingerprints page bytes, and save_state and load_state move the text through a
 * file system by way of a temporary file and a rename.
 */
#include "site/build_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

// The first source and page names hold a tab, a backslash and a newline, so a round trip shows the
// text escapes them.
BuildState two_pages() {
  BuildState state;
  state.program = "1.0.0 42";
  PageRecord first{"a\tb\\c\nd.txt", "HTML/a\tb\\c\nd.html", {{3, 4}, 10, 20}, 99, {}};
  // A stamp with a negative field and a read of a file recorded as absent, with no stamp.
  first.reads.push_back({"a\tb\\c\nd.txt", FileStamp{{3, 5}, 7, -8}});
  first.reads.push_back({"parts/gone.inc", std::nullopt});
  state.pages.push_back(first);
  state.pages.push_back({"b.txt", "HTML/b.html", {{1, 2}, 0, 0}, 0, {}});
  return state;
}

// Compares field by field, including every recorded read, since a failure should name which part
// differs.
void expect_same(const BuildState& a, const BuildState& b) {
  EXPECT_EQ(a.program, b.program);
  ASSERT_EQ(a.pages.size(), b.pages.size());
  for (std::size_t at = 0; at < a.pages.size(); ++at) {
    EXPECT_EQ(a.pages[at].source, b.pages[at].source);
    EXPECT_EQ(a.pages[at].page, b.pages[at].page);
    EXPECT_EQ(a.pages[at].page_stamp, b.pages[at].page_stamp);
    EXPECT_EQ(a.pages[at].page_digest, b.pages[at].page_digest);
    ASSERT_EQ(a.pages[at].reads.size(), b.pages[at].reads.size());
    for (std::size_t read = 0; read < a.pages[at].reads.size(); ++read) {
      EXPECT_EQ(a.pages[at].reads[read].name, b.pages[at].reads[read].name);
      EXPECT_EQ(a.pages[at].reads[read].stamp, b.pages[at].reads[read].stamp);
    }
  }
}

TEST(BuildState, ReadsBackWhatItWroteWhateverBytesTheNamesHold) {
  const std::string text = state_text(two_pages());
  EXPECT_EQ(text.substr(0, text.find('\n')), "vuq2html-site state 1");
  const std::optional<BuildState> parsed = parse_state(text);
  ASSERT_TRUE(parsed);
  expect_same(*parsed, two_pages());
}

TEST(BuildState, ATextThatIsNotAWholeStateOfThisVersionIsNone) {
  const std::string good = state_text(two_pages());
  struct Case {
    const char* name;
    std::string text;
  };
  // Rejected texts include a missing final newline, a number with trailing letters, a page line
  // one field short, a read line before any page, an unknown escape, an unknown line and a state
  // with no program line.
  const Case cases[] = {
      {"empty", ""},
      {"another version", "vuq2html-site state 2" + good.substr(good.find('\n'))},
      {"something else", "<html>\n"},
      {"cut short before its end line", good.substr(0, good.rfind("end"))},
      {"cut short in its end line", good.substr(0, good.size() - 1)},
      {"a number that is none",
       "vuq2html-site state 1\nprogram\tp\n"
       "page\ta.txt\tHTML/a.html\t1x\t2\t3\t4\t5\nend\n"},
      {"a field too few",
       "vuq2html-site state 1\nprogram\tp\n"
       "page\ta.txt\tHTML/a.html\t1\t2\t3\t4\nend\n"},
      {"a read before any page", "vuq2html-site state 1\nprogram\tp\nmissing\ta.inc\nend\n"},
      {"an unknown escape", "vuq2html-site state 1\nprogram\tp\\q\nend\n"},
      {"an unknown line", "vuq2html-site state 1\nprogram\tp\nsomething\nend\n"},
      {"no program", "vuq2html-site state 1\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(parse_state(c.text));
  }
}

TEST(BuildState, ADigestTellsBytesApart) {
  EXPECT_EQ(content_digest("<p>a</p>\n"), content_digest("<p>a</p>\n"));
  EXPECT_NE(content_digest("<p>a</p>\n"), content_digest("<p>b</p>\n"));
  // An empty text and one NUL byte must get different digests.
  EXPECT_NE(content_digest(""), content_digest(std::string(1, '\0')));
}

TEST(BuildState, IsSavedUnderATemporaryNameAndRenamedIntoPlace) {
  testing::MemoryFileSystem disk;
  disk.add_directory("HTML");
  disk.add_file("HTML/.vuq2html-site.state", "old and longer than the new state");
  ASSERT_TRUE(save_state(disk, "new\n"));
  // The temporary name is the state's name with a leading dot in the same folder; it is written
  // and closed before the rename puts it in place.
  EXPECT_EQ(disk.steps, (std::vector<std::string>{"write HTML/..vuq2html-site.state.tmp",
                                                  "close HTML/..vuq2html-site.state.tmp",
                                                  "rename HTML/..vuq2html-site.state.tmp to "
                                                  "HTML/.vuq2html-site.state"}));
  EXPECT_EQ(disk.content("HTML/.vuq2html-site.state"), "new\n");
}

TEST(BuildState, AStateThatCannotBeRenamedIntoPlaceLeavesTheOldOneAndNoTemporaryFile) {
  testing::MemoryFileSystem disk;
  disk.add_file("HTML/.vuq2html-site.state", "old");
  // No HTML folder is added here; the rename over the old state is made to fail.
  disk.fail_replacing.insert("HTML/.vuq2html-site.state");
  EXPECT_FALSE(save_state(disk, "new\n"));
  EXPECT_EQ(disk.content("HTML/.vuq2html-site.state"), "old");
  // After the failed rename the temporary file is gone and the old state is left as it was.
  EXPECT_EQ(disk.find("HTML/..vuq2html-site.state.tmp"), nullptr);
}

TEST(BuildState, IsLoadedWithItsOwnTimeAndNoneWhereItDoesNotParse) {
  testing::MemoryFileSystem disk;
  // With no state file, load_state gives no state.
  EXPECT_FALSE(load_state(disk).state);
  disk.add_file("HTML/.vuq2html-site.state", state_text(two_pages()));
  const LoadedState loaded = load_state(disk);
  ASSERT_TRUE(loaded.state);
  // written is the state file's modification time, and text is the file's raw content.
  EXPECT_EQ(loaded.written, disk.find("HTML/.vuq2html-site.state")->modified);
  EXPECT_EQ(loaded.text, state_text(two_pages()));
  // A file that does not parse gives no state.
  disk.edit("HTML/.vuq2html-site.state", "garbage");
  EXPECT_FALSE(load_state(disk).state);
}

}  // namespace
}  // namespace vuq
