/*
 * Tests for find_used_files, which starts from the given pages and follows the links, pictures and
 * style sheets they name. It returns the files found on disk, named from the site folder and
 * sorted. Each missing file is paired with the first file that used it.
 */
#include "site/used_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

using Paths = std::vector<std::string>;

// Joins each missing file's user and path with a blank, so a whole list compares in one check.
Paths missing_paths(const UsedFiles& used) {
  Paths paths;
  for (const MissingFile& missing : used.missing)
    paths.push_back(missing.user + " " + missing.path);
  return paths;
}

TEST(UsedFiles, EachKindOfUrlNamesItsFileFromTheSiteFolder) {
  struct Case {
    const char* name;
    const char* html;
    Paths present;  // besides the page
  };
  // The page is HTML/trips/alps.html, so "../../" reaches the site folder, and "/img/a.png" is
  // also taken from the site folder. A URL with a query, fragment or %20 names only its decoded
  // path. Other hosts, a bare fragment, mail, a place above the site folder or a base element name
  // nothing, and none of them is reported missing.
  const Case cases[] = {
      {"picture up two folders", "<img src=\"../../img/a.png\">", {"img/a.png"}},
      {"link beside the page", "<a href=\"b.html\">", {"HTML/trips/b.html"}},
      {"root-relative", "<link rel=stylesheet href=\"/img/a.png\">", {"img/a.png"}},
      {"srcset candidates",
       "<img srcset=\"../../img/a.png 1x, ../../img/b.png 2x\">",
       {"img/a.png", "img/b.png"}},
      {"poster and object data",
       "<video poster=\"../../img/a.png\"><object data=\"../../img/b.png\">",
       {"img/a.png", "img/b.png"}},
      {"query, fragment and percent", "<a href=\"../../img/a%20b.png?v=2#top\">", {"img/a b.png"}},
      {"a folder names its index.html", "<a href=\"../../\"><a href=\"../\">", {"index.html"}},
      {"other hosts, fragments and mail name nothing",
       "<a href=\"https://example.org/x\"><a href=\"//cdn.example.org/a.js\"><a href=\"#top\">"
       "<a href=\"mailto:a@example.org\">",
       {}},
      {"out of the site folder names nothing", "<img src=\"../../../outside.png\">", {}},
      {"a base href is no link", "<base href=\"../img/a.png\">", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem disk;
    disk.add_file("img/a.png");
    disk.add_file("img/b.png");
    disk.add_file("img/a b.png");
    disk.add_file("index.html");
    disk.add_file("HTML/trips/b.html");
    disk.add_file("HTML/trips/alps.html", c.html);
    // The page itself counts as present, so it is added before sorting.
    const UsedFiles used = find_used_files(disk, {"HTML/trips/alps.html"});
    Paths expected = c.present;
    expected.push_back("HTML/trips/alps.html");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(used.present, expected);
    EXPECT_TRUE(used.missing.empty());
  }
}

TEST(UsedFiles, AStyleSheetsUrlsAndImportsAreFollowedFromItsOwnFolder) {
  testing::MemoryFileSystem disk;
  disk.add_file("HTML/index.html", "<link rel=\"stylesheet\" href=\"../css/site.css\">");
  disk.add_file("css/site.css",
                "@import \"parts/fonts.CSS\";\nbody { background: url(../img/bg.png) }\n");
  disk.add_file("css/parts/fonts.CSS",
                "@font-face { src: url('../../fonts/f.woff2') }\n@import url(../site.css);\n");
  disk.add_file("img/bg.png");
  disk.add_file("fonts/f.woff2");
  const UsedFiles used = find_used_files(disk, {"HTML/index.html"});
  // URLs in a style sheet resolve from its own folder, so "../img/bg.png" in css/site.css is
  // img/bg.png. The .CSS file is still read as a style sheet, and its import back to site.css ends
  // without looping.
  EXPECT_EQ(used.present, (Paths{"HTML/index.html", "css/parts/fonts.CSS", "css/site.css",
                                 "fonts/f.woff2", "img/bg.png"}));
  EXPECT_TRUE(used.missing.empty());
}

TEST(UsedFiles, AFileThatIsNotThereIsNamedOnceWithItsFirstUser) {
  testing::MemoryFileSystem disk;
  disk.add_file("HTML/a.html", "<img src=\"../gone.png\"><link href=\"../site.css\">");
  disk.add_file("HTML/b.html", "<img src=\"../gone.png\">");
  disk.add_file("site.css", "a { b: url(lost.png) }");
  const UsedFiles used = find_used_files(disk, {"HTML/a.html", "HTML/b.html"});
  // gone.png is named once, with HTML/a.html, the first page to use it. lost.png is charged to the
  // style sheet that names it, and missing files never appear in present.
  EXPECT_EQ(missing_paths(used), (Paths{"HTML/a.html gone.png", "site.css lost.png"}));
  EXPECT_EQ(used.present, (Paths{"HTML/a.html", "HTML/b.html", "site.css"}));
}

}  // namespace
}  // namespace vuq
