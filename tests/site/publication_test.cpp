/*
 * Tests for publish_files, which copies a list of site files into a folder ("www" here) and keeps
 * a list file there naming what it put. A later publish uses that list to skip unchanged files,
 * remove files dropped from the list and leave alone any file it never put there. The fixture's
 * publish clears the in-memory disk's recorded steps first, so each check sees the steps of one
 * publish only. wrote() reads those steps to tell a written file from one left untouched. Each
 * file is written under a temporary name in its own folder and then renamed onto its name.
 */
#include "site/publication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

using Paths = std::vector<std::string>;

class Publication : public ::testing::Test {
 protected:
  Publication() {
    disk.add_file("HTML/index.html", "<p>home</p>");
    disk.add_file("HTML/trips/alps.html", "<p>alps</p>");
    disk.add_file("img/a.png", "png");
  }

  PublishCounts publish(const std::vector<PublishedFile>& published) {
    disk.steps.clear();
    return publish_files(disk, "www", published);
  }

  std::vector<PublishedFile> site() const {
    return {{"HTML/index.html", "HTML/index.html", {}},
            {"HTML/trips/alps.html", "HTML/trips/alps.html", {}},
            {"img/a.png", "img/a.png", {}},
            {"index.html", {}, "<p>to HTML</p>"}};
  }

  // Whether the file was written, in place or by a rename onto its name.
  bool wrote(const std::string& name) const {
    // The suffix a rename must end with. For example, wrote("www/img/a.png") accepts "rename
    // www/img/.a.png.vuq2html-publish.tmp to www/img/a.png".
    const std::string renamed_onto = " to " + name;
    return std::any_of(disk.steps.begin(), disk.steps.end(), [&](const std::string& step) {
      // The size check keeps the suffix compare from starting before the step's first byte, and a
      // step made of the suffix alone cannot match.
      return step == "write " + name ||
             (step.compare(0, 7, "rename ") == 0 && step.size() > renamed_onto.size() &&
              step.compare(step.size() - renamed_onto.size(), renamed_onto.size(), renamed_onto) ==
                  0);
    });
  }

  // The in-memory disk also records each write and rename in steps, which the checks read.
  testing::MemoryFileSystem disk;
};

TEST_F(Publication, IntoAnEmptyFolderEveryFileIsCopiedToItsPlaceAndListed) {
  // All four entries are new to an empty folder, so all four count as copied.
  const PublishCounts counts = publish(site());
  EXPECT_EQ(counts.copied, 4U);
  EXPECT_TRUE(counts.list_written);
  EXPECT_EQ(disk.content("www/HTML/trips/alps.html"), "<p>alps</p>");
  EXPECT_EQ(disk.content("www/img/a.png"), "png");
  EXPECT_EQ(disk.content("www/index.html"), "<p>to HTML</p>");
  // The list opens with a heading line and then names each published file in the order given, each
  // line ended by a line feed.
  EXPECT_EQ(disk.content("www/.vuq2html-published"),
            "# vuq2html-site publish 1: the files it put here\n"
            "HTML/index.html\nHTML/trips/alps.html\nimg/a.png\nindex.html\n");
  // Each file reaches its name whole, by a rename.
  EXPECT_NE(std::find(disk.steps.begin(), disk.steps.end(),
                      "rename www/img/.a.png.vuq2html-publish.tmp to www/img/a.png"),
            disk.steps.end());
}

TEST_F(Publication, AgainOnlyWhatChangedIsWrittenAndWhatIsGoneIsRemoved) {
  publish(site());
  disk.add_file("HTML/index.html", "<p>new home</p>");
  std::vector<PublishedFile> next = site();
  next.erase(next.begin() + 2);  // the picture is no longer used
  const PublishCounts counts = publish(next);
  // Only HTML/index.html changed, so 1 is copied. alps.html and the written index.html are
  // unchanged (2), and img/a.png, dropped from the list, is the one removed.
  EXPECT_EQ(counts.copied, 1U);
  EXPECT_EQ(counts.unchanged, 2U);
  EXPECT_EQ(counts.removed, 1U);
  EXPECT_TRUE(wrote("www/HTML/index.html"));
  EXPECT_FALSE(wrote("www/HTML/trips/alps.html"));
  EXPECT_FALSE(wrote("www/index.html"));
  EXPECT_EQ(disk.content("www/HTML/index.html"), "<p>new home</p>");
  EXPECT_EQ(disk.find("www/img/a.png"), nullptr);
}

TEST_F(Publication, AFolderLeftEmptyGoesButOneHoldingAnythingStays) {
  disk.add_file("img/old/a.png", "old");
  disk.add_file("img/old/deeper/b.png", "b");
  std::vector<PublishedFile> first = site();
  first.push_back({"img/old/a.png", "img/old/a.png", {}});
  first.push_back({"img/old/deeper/b.png", "img/old/deeper/b.png", {}});
  publish(first);
  disk.add_file("www/HTML/trips/notes.html", "the server's own");
  std::vector<PublishedFile> next = site();
  next.erase(next.begin() + 1);  // the page in HTML/trips/ is gone
  next.erase(next.begin() + 1);  // and so is img/a.png
  // The four removed files are HTML/trips/alps.html, img/a.png, img/old/a.png and
  // img/old/deeper/b.png. Folders emptied by this are removed but are not counted.
  EXPECT_EQ(publish(next).removed, 4U);
  // www/img and everything below it held only removed files, so the whole tree goes, while
  // HTML/trips keeps the file the server put there.
  EXPECT_EQ(disk.kind_of_path("www/img", false), PathKind::missing);
  EXPECT_EQ(disk.kind_of_path("www/HTML/trips", false), PathKind::directory);
  EXPECT_EQ(disk.content("www/HTML/trips/notes.html"), "the server's own");
}

TEST_F(Publication, AFileItDidNotPutThereIsNeverWrittenOverNorRemoved) {
  disk.add_file("www/img/a.png", "the server's own");
  disk.add_file("www/stats/today.html", "visits");
  const PublishCounts counts = publish(site());
  // Only a file that collides with a name to publish is reported as foreign; stats/today.html is
  // not reported.
  EXPECT_EQ(counts.foreign, (Paths{"img/a.png"}));
  EXPECT_EQ(disk.content("www/img/a.png"), "the server's own");
  std::vector<PublishedFile> next = site();
  next.erase(next.begin() + 2);
  // The list never named the foreign img/a.png, so dropping it from the site removes nothing.
  EXPECT_EQ(publish(next).removed, 0U);
  EXPECT_EQ(disk.content("www/img/a.png"), "the server's own");
  EXPECT_EQ(disk.content("www/stats/today.html"), "visits");
  EXPECT_EQ(disk.content("www/.vuq2html-published").find("img/a.png"), std::string::npos);
}

TEST_F(Publication, AListThatDoesNotParseProvesNothingSoNothingIsRemoved) {
  struct Case {
    const char* name;
    const char* list;
  };
  const Case cases[] = {
      {"no heading", "img/a.png\n"},
      {"cut off", "# vuq2html-site publish 1: the files it put here\nimg/a.p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    disk.add_file("www/img/a.png", "png");
    disk.add_file("www/.vuq2html-published", c.list);
    // Publishing an empty list would remove every listed file if the list were believed.
    const PublishCounts counts = publish({});
    EXPECT_EQ(counts.removed, 0U);
    EXPECT_EQ(disk.content("www/img/a.png"), "png");
  }
}

TEST_F(Publication, AFileThatCannotBeRenamedIntoPlaceLeavesTheOldOneAndNoTemporary) {
  publish(site());
  disk.add_file("HTML/index.html", "<p>new home</p>");
  // Replacing this name fails, so the new temporary copy cannot be renamed onto it.
  disk.fail_replacing.insert("www/HTML/index.html");
  const PublishCounts counts = publish(site());
  EXPECT_EQ(counts.not_written, (Paths{"HTML/index.html"}));
  EXPECT_EQ(disk.content("www/HTML/index.html"), "<p>home</p>");
  EXPECT_EQ(disk.find("www/HTML/.index.html.vuq2html-publish.tmp"), nullptr);
  // Still its own: the next publish may write it.
  EXPECT_NE(disk.content("www/.vuq2html-published").find("HTML/index.html\n"), std::string::npos);
}

}  // namespace
}  // namespace vuq
