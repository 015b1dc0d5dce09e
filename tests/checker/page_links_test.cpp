/*
 * Tests the page-link checker: first the URL helpers resolve_relative, local_path_of, root_path_of
 * and site_root_at, then check_page_links through the PageLinks fixture. The fixture builds a
 * MemoryPage line by line, with a LineOrigin for each line whose first two fields pick an entry of
 * files and a line number there. A check call wraps the in-memory disk in FolderListings and hands
 * it, with the run's pages and the site root, to LinkChecks. Findings are placed at the origin of
 * the line that holds the URL. Their notes may offer a nearby URL that is there.
 */
#include "checker/page_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

TEST(ResolveRelative, AppliesDotsAsABrowserDoes) {
  struct Case {
    const char* folder;
    const char* url;
    const char* expected;
  };
  // Dots that climb past the start are kept as leading '..' rather than dropped: from 'HTML/',
  // '../../up.png' leaves HTML and climbs once more, giving '../up.png'. A result naming the
  // folder itself is './', and doubled slashes collapse.
  const std::vector<Case> cases = {
      {"HTML/", "a.html", "HTML/a.html"},
      {"HTML/", "../img/1.png", "img/1.png"},
      {"HTML/trips/", "../img/1.png", "HTML/img/1.png"},
      {"HTML/trips/", "../../img/1.png", "img/1.png"},
      {"HTML/", "../../up.png", "../up.png"},
      {"HTML/", "../../../up.png", "../../up.png"},
      {"HTML/", "./x/./y/../z.png", "HTML/x/z.png"},
      {"HTML/", "sub/", "HTML/sub/"},
      {"HTML/", "..", "./"},
      {"HTML/", "../", "./"},
      {"HTML/trips/", "../", "HTML/"},
      {"HTML/trips/", "../sub/", "HTML/sub/"},
      {"", "a.png", "a.png"},
      {"", "../a.png", "../a.png"},
      {"../www/", "../a.png", "../a.png"},
      {"HTML/", "a//b.png", "HTML/a/b.png"},
      {"HTML/", "../a/../b.png", "b.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + c.url);
    EXPECT_EQ(resolve_relative(c.folder, c.url), c.expected);
  }
}

TEST(LocalPathOf, KeepsOnlyWhatTheDiskCanAnswer) {
  struct Case {
    const char* url;
    bool local;
    const char* path;
  };
  // Blanks around the URL, the query and the fragment are cut, and percent escapes are decoded, so
  // 'my%20alps' gives 'my alps'. A percent sign that starts no escape, as in '100%.png', stays. A
  // scheme, a host, a leading slash, a bare fragment or an empty URL gives false.
  const std::vector<Case> cases = {
      {"img/a.png", true, "img/a.png"},
      {" img/a.png?v=2#top ", true, "img/a.png"},
      {"my%20alps/a.png", true, "my alps/a.png"},
      {"img/caf%C3%A9", true, "img/caf\xC3\xA9"},
      {"100%.png", true, "100%.png"},
      {"https://example.org/a.png", false, ""},
      {"mailto:me@example.org", false, ""},
      {"//cdn.example.org/a.js", false, ""},
      {"/style.css", false, ""},
      {"#top", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string path;
    // path is compared only for local URLs; for the others the test asserts nothing about it.
    EXPECT_EQ(local_path_of(c.url, path), c.local);
    if (c.local) {
      EXPECT_EQ(path, c.path);
    }
  }
}

TEST(RootPathOf, KeepsOnlyUrlsFromTheRootOfThisHost) {
  struct Case {
    const char* url;
    bool from_root;
    const char* path;
  };
  // Only a single leading slash counts, and it is dropped from the path, while '..' is kept
  // unresolved. '//', '/\' and a lone '/' all give false.
  const std::vector<Case> cases = {
      {"/img/a.png", true, "img/a.png"},
      {" /my%20alps/a.png?v=2#top ", true, "my alps/a.png"},
      {"/HTML/", true, "HTML/"},
      {"/../up.png", true, "../up.png"},
      {"//cdn.example.org/a.js", false, ""},
      {"/\\cdn.example.org/a.js", false, ""},
      {"/", false, ""},
      {"img/a.png", false, ""},
      {"https://example.org/a.png", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string path;
    EXPECT_EQ(root_path_of(c.url, path), c.from_root);
    if (c.from_root) {
      EXPECT_EQ(path, c.path);
    }
  }
}

TEST(SiteRootAt, NamesPathsBelowTheRootFromTheSiteFolder) {
  struct Case {
    const char* folder;
    const char* start;
    const char* prefix;
    const char* shown_prefix;
  };
  // The folder is joined into prefix, ending with '/', with './' and doubled slashes dropped; a
  // relative folder keeps the start '.'. An absolute folder becomes the start itself, with an
  // empty prefix and a shown_prefix that carries it in messages.
  const std::vector<Case> cases = {
      {".", ".", "", ""},
      {"www", ".", "www/", ""},
      {"./www//pub/", ".", "www/pub/", ""},
      {"../public", ".", "../public/", ""},
      {"/srv/www", "/srv/www", "", "/srv/www/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const SiteRoot root = site_root_at(c.folder, {"/", false});
    EXPECT_TRUE(root.checked);
    EXPECT_EQ(root.start, c.start);
    EXPECT_EQ(root.prefix, c.prefix);
    EXPECT_EQ(root.shown_prefix, c.shown_prefix);
  }
}

// Each test fills disk, page and origins; pages holds only HTML/other.html, so a link to it counts
// as there without a file on disk.
class PageLinks : public ::testing::Test {
 protected:
  // Each line of the page with its origin.
  void add(const std::string& line, LineOrigin origin) {
    // ASSERT_TRUE in a void helper returns from the helper alone on failure, not from the calling
    // test.
    ASSERT_TRUE(page.add_line(line + "\n"));
    // Kept parallel to the page's lines: entry i is the origin of line i.
    origins.push_back(origin);
  }
  std::vector<Finding> check(const std::string& folder = "HTML/") {
    FolderListings listings(disk);
    LinkChecks checks(pages, listings, root);
    std::vector<Finding> findings;
    // folder is where the page sits, which relative URLs resolve against; it defaults to the top
    // of HTML/.
    check_page_links({&page, &origins, &files, folder}, checks, findings);
    return findings;
  }

  testing::MemoryFileSystem disk;
  SiteRoot root;
  RunPages pages = [] {
    RunPages made;
    made.add("HTML/other.html");
    made.sort();
    return made;
  }();
  MemoryPage page;
  std::vector<LineOrigin> origins;
  std::vector<std::string> files{"a.txt", "parts/head.inc"};
};

TEST_F(PageLinks, ReportsEachMissingUrlOfACopiedLineAtItsColumn) {
  disk.add_file("img/there.png");
  add("<img src=\"../img/there.png\"> <a href=\"other.html\">", {0, 3});
  // Columns count from 1 in the line's text: '../style.css' starts at 13, after the 12 bytes of
  // '<link href="', and '../a.png' starts at 41 inside the srcset. The srcset candidate that is
  // there, and the first line's URLs, give nothing.
  add("<link href=\"../style.css\"> <img srcset=\"../a.png 1x, ../img/there.png 2x\">", {1, 7});
  const std::vector<Finding> findings = check();
  ASSERT_EQ(findings.size(), 2U);
  EXPECT_EQ(findings[0].path, "parts/head.inc");
  EXPECT_EQ(findings[0].line, 7U);
  EXPECT_EQ(findings[0].column, 13U);
  EXPECT_NE(findings[0].message.find("style.css"), std::string::npos);
  EXPECT_EQ(findings[1].column, 41U);
  EXPECT_NE(findings[1].message.find("'../a.png'"), std::string::npos);
}

TEST_F(PageLinks, CountsAPhotoDirectivesFilesAsOneFindingWithTheDepthFix) {
  disk.add_file("img/1.png");
  disk.add_file("img/2.png");
  const LineOrigin directive{0, 5, true, 15, 30};
  add("<a href=\"../img/1.png\">", directive);
  add("        <img src=\"../img/1.png\" class=\"t\">", directive);
  add("</a>", directive);
  add("<a href=\"../img/2.png\">", directive);
  add("        <img src=\"../img/2.png\" class=\"t\">", directive);
  // From HTML/trips/, '../img/1.png' resolves to HTML/img/1.png, which is missing, while the files
  // sit in img/ of the site folder. The link and picture of each photo name one file, so four URLs
  // count as 2 files, and the note offers one more '../'.
  const std::vector<Finding> findings = check("HTML/trips/");
  ASSERT_EQ(findings.size(), 1U);
  EXPECT_EQ(findings[0].line, 5U);
  EXPECT_EQ(findings[0].column, 15U);  // the first missing is a link
  EXPECT_EQ(findings[0].message,
            "2 of the 2 files this directive points at are not there: '../img/1.png', "
            "'../img/2.png'; the first would be HTML/img/1.png");
  ASSERT_EQ(findings[0].notes.size(), 1U);
  EXPECT_EQ(findings[0].notes[0].text,
            "'../../img/1.png' is there: one level down from the site folder this needs ../../");
}

// The link and the picture of a photo count as one file when both name it; the missing ones are
// named as runs of consecutive numbers, a few of them, the rest counted.
TEST_F(PageLinks, NamesAPhotoDirectivesMissingFilesAsRuns) {
  struct Case {
    const char* name;
    std::vector<int> there;  // of pictures 1 to 12
    bool same_templates;
    const char* message;
  };
  // With 1 to 6, 11 and 12 there, 7 to 10 form one run named by its ends, while two consecutive
  // missing numbers (7, 8) are named singly. Three names are given and the rest counted ('and 3
  // more' of six). With the pictures under s/, link and picture no longer name one file, so 24 are
  // counted. The pictures' run comes first because s/p1.jpg is the first missing URL on the page.
  const std::vector<Case> cases = {
      {"one missing",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       true,
       "1 of the 12 files this directive points at is not there: 'p12.jpg'; it would be "
       "HTML/p12.jpg"},
      {"a range across a new digit",
       {1, 2, 3, 4, 5, 6, 11, 12},
       true,
       "4 of the 12 files this directive points at are not there: 'p7.jpg' to 'p10.jpg'; the "
       "first would be HTML/p7.jpg"},
      {"two consecutive and apart",
       {1, 2, 3, 4, 6, 9, 10, 11, 12},
       true,
       "3 of the 12 files this directive points at are not there: 'p5.jpg', 'p7.jpg', "
       "'p8.jpg'; the first would be HTML/p5.jpg"},
      {"more than a few apart",
       {2, 4, 6, 8, 10, 12},
       true,
       "6 of the 12 files this directive points at are not there: 'p1.jpg', 'p3.jpg', "
       "'p5.jpg' and 3 more; the first would be HTML/p1.jpg"},
      {"links and pictures apart",
       {1, 2, 3, 4, 5, 6, 7, 8},
       false,
       "16 of the 24 files this directive points at are not there: 's/p1.jpg' to 's/p12.jpg', "
       "'p9.jpg' to 'p12.jpg'; the first would be HTML/s/p1.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's members persist across the loop, so each case starts from a fresh disk and an
    // empty page and origins.
    disk = testing::MemoryFileSystem();
    page.clear();
    origins.clear();
    for (int number : c.there) disk.add_file("HTML/p" + std::to_string(number) + ".jpg");
    const LineOrigin directive{0, 1, true, 15, 30};
    for (int number = 1; number <= 12; ++number) {
      const std::string picture = "p" + std::to_string(number) + ".jpg";
      add("<a href=\"" + picture + "\">", directive);
      add("<img src=\"" + std::string(c.same_templates ? "" : "s/") + picture + "\">", directive);
    }
    const std::vector<Finding> findings = check();
    ASSERT_EQ(findings.size(), 1U);
    EXPECT_EQ(findings[0].message, c.message);
  }
}

// A file there in another letter case is missing where case counts, as on a web server, on
// every system: a disk that ignores case, as Windows's does, still breaks the site once it is
// served from one that does not. The finding says how the disk spells it.
TEST_F(PageLinks, NotesTheSpellingOnDiskOfAFileInAnotherCase) {
  struct Case {
    const char* name;
    PathRules rules;
    bool disk_ignores_case;
  };
  const std::vector<Case> cases = {
      {"a disk that counts case", {"/", false}, false},
      {"a disk that ignores case", {"/\\", true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    disk = testing::MemoryFileSystem();
    page.clear();
    origins.clear();
    disk.rules = c.rules;
    disk.add_file("img/me.jpg");
    disk.add_file("img/2.JPG");
    if (c.disk_ignores_case) {
      for (const char* name : {"img/Me.jpg", "IMG/me.jpg", "img/2.jpg"}) {
        // Each other spelling is an alias of the file as stored; name[4] is the byte after 'img/'
        // or 'IMG/', which is '2' only for img/2.jpg.
        disk.add_alias(name, name[4] == '2' ? "img/2.JPG" : "img/me.jpg");
      }
    }
    add("<img src=\"../img/Me.jpg\"> <img src=\"../IMG/me.jpg\"> <img src=\"../img/gone.jpg\">",
        {0, 1});
    const LineOrigin directive{0, 2, true, 15, 30};
    add("<a href=\"../img/2.jpg\">", directive);
    add("<img src=\"../img/2.jpg\">", directive);
    const std::vector<Finding> findings = check();
    // Four findings on both disks, since case counts for the URL either way: Me.jpg, IMG/me.jpg
    // and gone.jpg on the first line, and 2.jpg of the directive, its link and picture counted as
    // one.
    ASSERT_EQ(findings.size(), 4U);
    // Expected spelling per finding, in order; gone.jpg has no file in any case, so its finding
    // has no note. Both disks expect the same notes, so the spelling is told even where the disk
    // does not match another case.
    const std::vector<const char*> spellings = {"img/me.jpg", "img/me.jpg", nullptr, "img/2.JPG"};
    for (std::size_t at = 0; at < findings.size(); ++at) {
      SCOPED_TRACE(findings[at].message);
      if (spellings[at] == nullptr) {
        EXPECT_TRUE(findings[at].notes.empty());
        continue;
      }
      ASSERT_EQ(findings[at].notes.size(), 1U);
      EXPECT_EQ(findings[at].notes[0].text, std::string("the disk spells it '") + spellings[at] +
                                                "': the URL works only where letter case does "
                                                "not count (Windows, macOS)");
    }
  }
}

// A fix is offered when the URL with one "../" more or one less names a file that is there.
TEST_F(PageLinks, SuggestsTheUrlWithOneParentStepMoreOrLess) {
  disk.add_file("img/1.png");
  // From HTML/, '../../img/1.png' climbs one level too many and 'img/1.png' one too few; both get
  // the same note, naming '../img/1.png'.
  add("<img src=\"../../img/1.png\">", {0, 1});
  add("<img src=\"img/1.png\">", {0, 2});
  const std::vector<Finding> findings = check();
  ASSERT_EQ(findings.size(), 2U);
  ASSERT_EQ(findings[0].notes.size(), 1U);
  EXPECT_EQ(findings[0].notes[0].text,
            "'../img/1.png' is there: from a page at the top of HTML/ this needs ../");
  ASSERT_EQ(findings[1].notes.size(), 1U);
  EXPECT_EQ(findings[1].notes[0].text,
            "'../img/1.png' is there: from a page at the top of HTML/ this needs ../");
}

TEST_F(PageLinks, ANameEndingWithASlashIsThereOnlyAsAFolder) {
  disk.add_file("img/a.png");
  // '../img/a.png/' asks for a folder where a file is, and is reported; '../img/' names a folder
  // that holds img/a.png, and gives nothing.
  add("<img src=\"../img/a.png/\"> <a href=\"../img/\">", {0, 1});
  const std::vector<Finding> findings = check();
  ASSERT_EQ(findings.size(), 1U);
  EXPECT_NE(findings[0].message.find("'../img/a.png/'"), std::string::npos);
}

// Where a relative base sends the page's relative URLs to a folder that lacks their files, the
// base is the mistake: one finding at its value, wherever it stands, with the first URL's place
// as a note.
TEST_F(PageLinks, ReportsMissingFilesThroughARelativeBaseAtTheBase) {
  struct Case {
    const char* name;
    const char* folder;
    const char* base;
    LineOrigin base_origin;
    std::vector<std::string> findings;  // each finding's place and message, then its notes
  };
  const std::vector<Case> cases = {
      {"all there", "HTML/", "../", {0, 1}, {}},
      {"one missing",
       "HTML/",
       "../",
       {0, 1},
       {"a.txt:1:13: the base '../' sends the page's relative URLs to the site folder, where 1 of "
        "the 3 files "
        "they name is not there: 'img/gone.png'; it would be img/gone.png",
        "parts/head.inc:7:57: 'img/gone.png' stands here"}},
      {"one level short, in an imported file",
       "HTML/trips/",
       "../",
       {1, 4, false, 0, 0, 2},
       {"parts/head.inc:4:15: the base '../' sends the page's relative URLs to HTML/, where 3 of "
        "the 3 files they name are not there: 'style.css', 'img/a.png', 'img/gone.png'; the "
        "first would be HTML/style.css",
        "with the base '../../', the first is there: one level down from the site folder this "
        "needs ../../",
        "parts/head.inc:7:13: 'style.css' stands here"}},
      {"one level too many",
       "HTML/",
       "../../",
       {0, 1},
       {"a.txt:1:13: the base '../../' sends the page's relative URLs to ../, where 3 of the 3 "
        "files they name are not there: 'style.css', 'img/a.png', 'img/gone.png'; the first "
        "would be ../style.css",
        "with the base '../', the first is there: from a page at the top of HTML/ this needs ../",
        "parts/head.inc:7:13: 'style.css' stands here"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    disk = testing::MemoryFileSystem();
    page.clear();
    origins.clear();
    disk.add_file("style.css");
    disk.add_file("img/a.png");
    // Only this case has img/gone.png, and it expects no finding.
    if (std::string(c.name) == "all there") disk.add_file("img/gone.png");
    add("<base href=\"" + std::string(c.base) + "\">", c.base_origin);
    add("<link href=\"style.css\"> <img src=\"img/a.png\"> <img src=\"img/gone.png\">", {1, 7});
    add("<img src=\"img/a.png\"> <img src=\"/img/a.png\">", {0, 2});
    std::vector<std::string> texts;
    for (const Finding& finding : check(c.folder)) {
      texts.push_back(finding.path + ":" + std::to_string(finding.line) + ":" +
                      std::to_string(finding.column) + ": " + finding.message);
      for (const Note& note : finding.notes) {
        // Notes with their own place are shown as path:line:column like findings, the others as
        // bare text.
        texts.push_back(note.has_own_place() ? note.path + ":" + std::to_string(note.line) + ":" +
                                                   std::to_string(note.column) + ": " + note.text
                                             : note.text);
      }
    }
    EXPECT_EQ(texts, c.findings);
  }
}

TEST_F(PageLinks, PassesOverTheUrlsOfAPageWithAnAbsoluteBase) {
  // An absolute base sends the relative URL off the site, and '/b.png' gives no finding either, so
  // nothing on this page is looked up.
  add("<base href=\"https://example.org/\"><img src=\"img/b.png\"><img src=\"/b.png\">", {0, 1});
  EXPECT_TRUE(check().empty());
}

// A root-relative URL is looked up in the root, whatever the page's folder and base; a page the
// run makes counts as there when the root holds the output folder.
TEST_F(PageLinks, LooksUpRootRelativeUrlsInTheRoot) {
  struct Case {
    const char* name;
    SiteRoot root;
    const char* url;
    std::vector<std::string> findings;  // each message, then its notes
  };
  const SiteRoot site;
  const SiteRoot www = site_root_at("www", {"/", false});
  // With checked false, root-relative URLs are not looked up at all.
  SiteRoot none;
  none.checked = false;
  // Every case sets a relative base and puts the page in HTML/trips/, which root-relative URLs
  // ignore. '/HTML/other.html' counts as there without a file because pages holds it. '/style.css'
  // exists only as HTML/style.css, so the note proposes --root=HTML. Under the www root, paths
  // gain the prefix www/. The unchecked root gives nothing even for a missing file.
  const std::vector<Case> cases = {
      {"there", site, "/img/a.png", {}},
      {"a page the run makes", site, "/HTML/other.html", {}},
      {"a folder", site, "/img/", {}},
      {"missing",
       site,
       "/img/gone.png",
       {"'/img/gone.png' is not there: from the root it would be img/gone.png"}},
      {"there only below the output folder",
       site,
       "/style.css",
       {"'/style.css' is not there: from the root it would be style.css",
        "'HTML/style.css' is there: where the web server serves HTML/ as its root, check with "
        "--root=HTML"}},
      {"above the root",
       site,
       "/../img/a.png",
       {"'/../img/a.png' is not there: from the root it would be ../img/a.png, above the root"}},
      {"another root", www, "/b.png", {}},
      {"missing in another root",
       www,
       "/img/a.png",
       {"'/img/a.png' is not there: from the root it would be www/img/a.png"}},
      {"not checked", none, "/img/gone.png", {}},
  };
  disk.add_file("img/a.png");
  disk.add_file("HTML/style.css");
  disk.add_file("www/b.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.clear();
    origins.clear();
    root = c.root;
    add("<base href=\"trips/\"><img src=\"" + std::string(c.url) + "\">", {0, 1});
    std::vector<std::string> texts;
    for (const Finding& finding : check("HTML/trips/")) {
      texts.push_back(finding.message);
      for (const Note& note : finding.notes) texts.push_back(note.text);
    }
    EXPECT_EQ(texts, c.findings);
  }
}

TEST_F(PageLinks, TheOutputFolderCountsAsThereBeforeTheRunMakesIt) {
  // '.' and './' from HTML/ name HTML/ itself, which this disk lacks, yet both count as there.
  add("<a href=\".\">index</a> <a href=\"./\">index</a>", {0, 1});
  EXPECT_TRUE(check().empty());
}

TEST_F(PageLinks, IgnoresUrlsInCommentsAndScripts) {
  // Both img tags sit inside a comment or a script, so gone.png, absent from the disk, gives no
  // finding.
  add("<!-- <img src=\"gone.png\"> --><script>x = '<img src=\"gone.png\">'</script>", {0, 1});
  EXPECT_TRUE(check().empty());
}

}  // namespace
}  // namespace vuq
