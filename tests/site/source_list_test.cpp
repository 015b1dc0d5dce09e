/*
 * Tests for is_excluded, which matches a path named from the site folder against exclude patterns.
 * They also cover find_sources, which walks a file system for the .txt page sources, skips what it
 * must, and returns them in byte order.
 */
#include "site/source_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

using Paths = std::vector<std::string>;

TEST(IsExcluded, APatternCoversItsPathAndEverythingBelowIt) {
  struct Case {
    const char* name;
    const char* path;
    Paths patterns;
    bool excluded;
  };
  // A pattern matches whole names from the start of the path, and any path below a match is
  // excluded too. A '*' matches any run of characters, even none, but never crosses a '/'.
  const Case cases[] = {
      {"the path itself", "robots.txt", {"robots.txt"}, true},
      {"another name", "robotstxt", {"robots.txt"}, false},
      {"a file in an excluded folder", "drafts/old/a.txt", {"drafts"}, true},
      {"a folder whose name only begins alike", "drafts2/a.txt", {"drafts"}, false},
      {"a deeper pattern leaves the folder", "drafts", {"drafts/old"}, false},
      {"named from the site folder", "trips/robots.txt", {"robots.txt"}, false},
      {"star within a name", "notes-1.txt", {"notes-*.txt"}, true},
      {"star matches nothing", "notes-.txt", {"notes-*.txt"}, true},
      {"star stays within one name", "notes-a/b.txt", {"notes-*.txt"}, false},
      {"star for a folder", "old-2/a.txt", {"old-*"}, true},
      {"star in a folder of the path", "a/x/c.txt", {"a/*/c.txt"}, true},
      {"two stars", "a-b-c.txt", {"*-*-*.txt"}, true},
      {"a star takes more after a false start", "ab-cd-ce.txt", {"ab*c*e.txt"}, true},
      {"a star leaves room for the rest", "notes.txt", {"*.txt.txt"}, false},
      {"a name longer than the pattern", "notes.txt", {"notes"}, false},
      {"the second pattern", "b.txt", {"a.txt", "b.txt"}, true},
      {"no patterns", "a.txt", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_excluded(c.path, c.patterns), c.excluded);
  }
}

TEST(FindSources, FindsEveryTextFileBelowButTheOutputHiddenFoldersAndExcludes) {
  testing::MemoryFileSystem files;
  files.add_file("index.txt");
  files.add_file("style.css");
  files.add_file("robots.txt");
  files.add_file("trips/alps.txt");
  files.add_file("trips/old/rome.txt");
  files.add_file("drafts/x.txt");
  files.add_file("HTML/kept.txt");
  files.add_file("HTML/trips/kept.txt");
  files.add_file(".git/notes.txt");
  files.add_file("trips/.cache/c.txt");
  files.add_file("parts/header.inc");
  files.add_file(".txt");  // no name before the extension
  files.add_file("notes.TXT");
  files.add_file("vuq2html.site");
  // Only .txt files with a lowercase extension and a name before it count. HTML/, hidden folders
  // such as .git and trips/.cache, the excluded robots.txt and drafts/, and files of other kinds
  // are left out.
  EXPECT_EQ(find_sources(files, {"robots.txt", "drafts"}),
            (Paths{"index.txt", "trips/alps.txt", "trips/old/rome.txt"}));
}

TEST(FindSources, ListsThePathsInByteOrder) {
  testing::MemoryFileSystem files;
  for (const char* name :
       {"b.txt", "a/b.txt", "a.txt", "B.txt", "\xC3\xA9t\xC3\xA9.txt", "a-b.txt", "z/a.txt"}) {
    files.add_file(name);
  }
  // This is byte order, not case or locale order. "B.txt" comes before the lowercase names, and
  // "a-b.txt", "a.txt", "a/b.txt" follow from '-' < '.' < '/'.
  EXPECT_EQ(find_sources(files, {}), (Paths{"B.txt", "a-b.txt", "a.txt", "a/b.txt", "b.txt",
                                            "z/a.txt", "\xC3\xA9t\xC3\xA9.txt"}));
}

TEST(FindSources, TakesALinkToAFileButFollowsNoLinkToAFolder) {
  testing::MemoryFileSystem files;
  files.add_file("real.txt");
  files.add_file("linked.txt");
  // The memory disk marks linked.txt and loop as links. The file link is listed, but the folder
  // link is not entered, so loop/a.txt is absent.
  files.refuse_writing["linked.txt"] = WriteFailure::link;
  files.add_file("loop/a.txt");
  files.refuse_writing["loop"] = WriteFailure::link;
  EXPECT_EQ(find_sources(files, {}), (Paths{"linked.txt", "real.txt"}));
}

}  // namespace
}  // namespace vuq
