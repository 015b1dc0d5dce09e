/*
 * Tests for write_starter_site, which writes a set of starter files into a new or empty folder and
 * makes subfolders as it needs them. It returns a result, the path it stopped at and how many
 * files it wrote. Without a file list it writes starter_files(), which must equal the example
 * site's files byte for byte. The other tests pass the four-file kSmallSite so a failure can be
 * placed between files.
 */
#include "site/starter_site.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/temp_dir.h"

namespace vuq {
namespace {

using Result = StarterOutcome::Result;
using Steps = std::vector<std::string>;

// The files a new site holds, each where the build looks for it.
TEST(StarterSite, WritesEveryFileOfTheExampleSiteByteForByte) {
  testing::MemoryFileSystem files;
  const StarterOutcome outcome = write_starter_site(files, "mysite");
  ASSERT_EQ(outcome.result, Result::written);
  EXPECT_EQ(outcome.path, "mysite");
  ASSERT_FALSE(starter_files().empty());
  EXPECT_EQ(outcome.files_written, starter_files().size());
  for (const StarterFile& file : starter_files()) {
    SCOPED_TRACE(std::string(file.path));
    // VUQ_EXAMPLES_DIR comes from the build and names the example site on the real disk. The empty
    // check matters because an empty read would make the comparison prove nothing.
    const std::string example = testing::read_file(VUQ_EXAMPLES_DIR "/" + std::string(file.path));
    ASSERT_FALSE(example.empty());
    EXPECT_EQ(file.bytes, example);
    EXPECT_EQ(files.content("mysite/" + std::string(file.path)), example);
  }
}

// A small site, so that a failure can be placed between its files.
const std::vector<StarterFile> kSmallSite{
    {"index.txt", "VUQ_Import(parts/header.inc)\n"},
    {"parts/header.inc", "<h1>\r\n"},
    {"img/a.png", std::string_view("\x89PNG\r\n\x1a\n\0", 9)},
    {"img/b.png", "\x89PNG"},
};

TEST(StarterSite, UsesAnEmptyFolderAndMakesAMissingOne) {
  struct Case {
    const char* name;
    bool folder_there;
    Steps made;
  };
  const Case cases[] = {
      {"missing", false, {"site", "site/parts", "site/img"}},
      {"empty", true, {"site/parts", "site/img"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem files;
    if (c.folder_there) files.add_directory("site");
    const StarterOutcome outcome = write_starter_site(files, "site", kSmallSite);
    EXPECT_EQ(outcome.result, Result::written);
    EXPECT_EQ(outcome.files_written, 4U);
    EXPECT_EQ(files.made_directories, c.made);
    // The length 9 keeps the final zero byte, so the file must hold all nine bytes rather than a
    // string cut short at the zero.
    EXPECT_EQ(files.content("site/img/a.png"), std::string("\x89PNG\r\n\x1a\n\0", 9));
  }
}

// Nothing is made or written when the folder cannot take the site.
TEST(StarterSite, RefusesAFolderThatHoldsAnythingAndWhatIsNoFolder) {
  struct Case {
    const char* name;
    void (*put_in_place)(testing::MemoryFileSystem&);
    Result result;
  };
  // An empty subfolder already makes the folder not empty. A folder that cannot be listed is
  // refused as not_listed rather than taken as empty.
  const Case cases[] = {
      {"a file inside", [](testing::MemoryFileSystem& files) { files.add_file("site/notes.txt"); },
       Result::not_empty},
      {"an empty folder inside",
       [](testing::MemoryFileSystem& files) { files.add_directory("site/HTML"); },
       Result::not_empty},
      {"a folder that cannot be listed",
       [](testing::MemoryFileSystem& files) {
         files.add_directory("site");
         files.fail_listing.insert("site");
       },
       Result::not_listed},
      {"a file", [](testing::MemoryFileSystem& files) { files.add_file("site", "mine"); },
       Result::not_a_folder},
      {"a device", [](testing::MemoryFileSystem& files) { files.add_device("site"); },
       Result::not_a_folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem files;
    c.put_in_place(files);
    const StarterOutcome outcome = write_starter_site(files, "site", kSmallSite);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.path, "site");
    EXPECT_EQ(outcome.files_written, 0U);
    EXPECT_TRUE(files.made_directories.empty());
    EXPECT_TRUE(files.steps.empty());
  }
}

// Stops at the first failure and names where; what was written before it stays.
TEST(StarterSite, AFailurePartWayNamesWhereItStoppedAndKeepsWhatWasWritten) {
  struct Case {
    const char* name;
    void (*fail)(testing::MemoryFileSystem&);
    Result result;
    std::string path;
    std::size_t files_written;
  };
  // Files are written in list order, and each folder is made just before its first file. So
  // failing at site/img leaves index.txt and parts/header.inc written, which is 2. Room for 4
  // bytes cannot hold the 9 of a.png, and a failed open or close counts like a short write.
  const Case cases[] = {
      {"the folder itself",
       [](testing::MemoryFileSystem& files) { files.fail_making.insert("site"); },
       Result::folder_not_made, "site", 0},
      {"a folder below it",
       [](testing::MemoryFileSystem& files) { files.fail_making.insert("site/img"); },
       Result::folder_not_made, "site/img", 2},
      {"the disk full", [](testing::MemoryFileSystem& files) { files.room["site/img/a.png"] = 4; },
       Result::file_not_written, "site/img/a.png", 2},
      {"a close that fails",
       [](testing::MemoryFileSystem& files) { files.fail_closing.insert("site/img/a.png"); },
       Result::file_not_written, "site/img/a.png", 2},
      {"a file that cannot be made",
       [](testing::MemoryFileSystem& files) { files.fail_opening.insert("site/img/a.png"); },
       Result::file_not_written, "site/img/a.png", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem files;
    c.fail(files);
    const StarterOutcome outcome = write_starter_site(files, "site", kSmallSite);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.path, c.path);
    EXPECT_EQ(outcome.files_written, c.files_written);
    if (c.files_written > 0) {
      // What was written before the failure stays, with its carriage return and line feed intact.
      EXPECT_EQ(files.content("site/parts/header.inc"), "<h1>\r\n");
    }
    // The run stops at the first failure, so img/b.png, which comes after it, is never written.
    EXPECT_EQ(files.find("site/img/b.png"), nullptr);
  }
}

}  // namespace
}  // namespace vuq
