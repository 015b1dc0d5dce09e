/*
 * Tests PageReplacingFileSystem, which stands between the converter and the disk. open_below
 * writes a page under a hidden temporary name beside it, and finish(keep) then renames that file
 * over the old page, removes it, or reports that no page was opened; each conversion has its own
 * page. temporary_name puts a dot before the last part of the path and .tmp after it, splitting
 * only at the given separators. While the new page is written, reading the page opens the new
 * file. A link or the console's file at the page's place is opened itself, so the converter sees
 * it and refuses it.
 */
#include "site/page_replacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

TEST(PageReplacement, TheTemporaryNameIsAHiddenNameInThePagesFolder) {
  struct Case {
    const char* name;
    const char* page;
    const char* separators;
    const char* temporary;
  };
  // With only "/" as a separator, a backslash belongs to the name, so the dot goes before the
  // whole path.
  const Case cases[] = {
      {"at the top", "index.html", "/", ".index.html.tmp"},
      {"in a folder", "trips/alps.html", "/", "trips/.alps.html.tmp"},
      {"two folders", "a/b/c.html", "/", "a/b/.c.html.tmp"},
      {"a backslash where it separates", "trips\\alps.html", "/\\", "trips\\.alps.html.tmp"},
      {"a backslash where it is part of a name", "trips\\alps.html", "/", ".trips\\alps.html.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PageReplacingFileSystem::temporary_name(c.page, c.separators), c.temporary);
  }
}

class ReplacingPages : public ::testing::Test {
 protected:
  ReplacingPages() {
    disk.add_directory("HTML");
    disk.add_file("HTML/trips/alps.html", "old");
  }

  // Opens the page as the converter does, and writes it.
  void write_page(const std::string& text) {
    // The output folder and the page's path below it, as the converter passes them.
    WritableOpening opening = pages.open_below("HTML", "trips/alps.html");
    ASSERT_TRUE(opening.file);
    ASSERT_TRUE(opening.file->write(text));
    ASSERT_TRUE(opening.file->close());
  }

  testing::MemoryFileSystem disk;
  FilesNotToRead not_to_read;
  // Wraps the disk and the list that the console test fills.
  PageReplacingFileSystem pages{disk, not_to_read};
};

TEST_F(ReplacingPages, APageKeptIsRenamedOverTheOldOneAfterItIsClosed) {
  write_page("new");
  // The old page stays until finish renames the new one over it.
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "old");
  EXPECT_EQ(pages.finish(true), PageReplacement::replaced);
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "new");
  EXPECT_EQ(disk.find("HTML/trips/.alps.html.tmp"), nullptr);
  // The old page is opened only to see whether it is the console, and closed unwritten.
  EXPECT_EQ(disk.steps, (std::vector<std::string>{
                            "write HTML/trips/alps.html", "close HTML/trips/alps.html",
                            "write HTML/trips/.alps.html.tmp", "close HTML/trips/.alps.html.tmp",
                            "rename HTML/trips/.alps.html.tmp to HTML/trips/alps.html"}));
}

TEST_F(ReplacingPages, APageNotKeptIsRemovedAndTheOldOneStays) {
  write_page("half");
  // A page not kept is removed, and the old page is left.
  EXPECT_EQ(pages.finish(false), PageReplacement::kept_old);
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "old");
  EXPECT_EQ(disk.find("HTML/trips/.alps.html.tmp"), nullptr);
}

TEST_F(ReplacingPages, APageThatCannotTakeTheNameIsRemovedAndTheOldOneStays) {
  disk.fail_replacing.insert("HTML/trips/alps.html");
  write_page("new");
  // A failed rename also removes the temporary page.
  EXPECT_EQ(pages.finish(true), PageReplacement::failed);
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "old");
  EXPECT_EQ(disk.find("HTML/trips/.alps.html.tmp"), nullptr);
}

TEST_F(ReplacingPages, EachConversionHasItsOwnPageAndOneThatOpensNoneReplacesNothing) {
  write_page("first");
  EXPECT_EQ(pages.finish(true), PageReplacement::replaced);
  // A second finish with no new opening replaces nothing: each finish ends that conversion's page.
  EXPECT_EQ(pages.finish(true), PageReplacement::not_opened);
  WritableOpening opening = pages.open_below("HTML", "index.html");
  ASSERT_TRUE(opening.file);
  ASSERT_TRUE(opening.file->close());
  EXPECT_EQ(pages.finish(true), PageReplacement::replaced);
  EXPECT_NE(disk.find("HTML/index.html"), nullptr);
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "first");
}

TEST_F(ReplacingPages, ALinkWherePageGoesIsOpenedItselfForTheConverterToRefuse) {
  // A link at the page's place is not given a temporary name, and the failure reaches the
  // converter.
  disk.refuse_writing["HTML/trips/alps.html"] = WriteFailure::link;
  const WritableOpening opening = pages.open_below("HTML", "trips/alps.html");
  EXPECT_FALSE(opening.file);
  EXPECT_EQ(opening.failure, WriteFailure::link);
  EXPECT_EQ(pages.finish(true), PageReplacement::not_opened);
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "old");
}

TEST_F(ReplacingPages, TheConsolesFileWherePageGoesIsOpenedItselfForTheConverterToRefuse) {
  // The existing page is the console's file, so it is opened itself and nothing is replaced.
  not_to_read.add_console(disk.find("HTML/trips/alps.html")->identity);
  WritableOpening opening = pages.open_below("HTML", "trips/alps.html");
  ASSERT_TRUE(opening.file);
  ASSERT_TRUE(opening.file->close());
  EXPECT_EQ(pages.finish(true), PageReplacement::not_opened);
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "old");
  EXPECT_EQ(disk.find("HTML/trips/.alps.html.tmp"), nullptr);
}

TEST_F(ReplacingPages, TheOldPageReadWhileTheNewIsWrittenOpensAsTheNew) {
  WritableOpening opening = pages.open_below("HTML", "trips/alps.html");
  ASSERT_TRUE(opening.file);
  std::unique_ptr<ReadableFile> old_page = pages.open_for_reading("HTML/trips/alps.html");
  ASSERT_TRUE(old_page);
  // Reading the page while it is written opens the new file, so an import of the page sees the new
  // content.
  EXPECT_EQ(old_page->info().identity, opening.file->info().identity);
  ASSERT_TRUE(opening.file->close());
  pages.finish(true);
  std::unique_ptr<ReadableFile> page = pages.open_for_reading("HTML/trips/alps.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->info().identity, opening.file->info().identity);  // renamed, the same file
  // The temporary name cannot be opened for reading.
  EXPECT_EQ(pages.open_for_reading("HTML/trips/.alps.html.tmp"), nullptr);
}

TEST_F(ReplacingPages, TheSecondTryAfterTheOutputFolderIsMadeGoesToTheSameTemporaryName) {
  // The first opening fails until HTML is made; the retry uses the same temporary name and is
  // replaced as usual, leaving no stray file.
  disk.require_directory("HTML");
  EXPECT_FALSE(pages.open_below("HTML", "index.html").file);
  pages.make_directory("HTML");
  WritableOpening opening = pages.open_below("HTML", "index.html");
  ASSERT_TRUE(opening.file);
  ASSERT_TRUE(opening.file->close());
  EXPECT_EQ(pages.finish(true), PageReplacement::replaced);
  EXPECT_EQ(disk.content("HTML/index.html"), "");
  EXPECT_EQ(disk.find("HTML/.index.html.tmp"), nullptr);
}

}  // namespace
}  // namespace vuq
