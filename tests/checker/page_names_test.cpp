/*
 * Tests how the checker names and places pages. page_of maps a source to its page under HTML/ by
 * the system's separators, and is_absolute tells absolute paths by the path rules. note_pages
 * reports sources that land on one page, either outright or only where letter case does not count.
 * placement_finding turns a page the converter could not open into a missing-folder or a
 * refused-page finding.
 */
#include "checker/page_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

TEST(PageOf, NamesThePageFromTheSiteFolderWithTheSystemsSeparators) {
  struct Case {
    const char* source;
    const char* separators;
    std::optional<std::string> page;
  };
  // A leading './' and an inner '..' are resolved and the extension becomes .html. A source that
  // climbs above the site folder has no page. An absolute source is placed under HTML/ by its path
  // without the leading slash.
  const Case cases[] = {
      {"a.txt", "/", "HTML/a.html"},
      {"./trips/alps.txt", "/", "HTML/trips/alps.html"},
      {"trips/../a.txt", "/", "HTML/a.html"},
      {"b\\x.txt", "/", "HTML/b\\x.html"},  // a backslash is part of a name on Linux
      {"b\\x.txt", "/\\", "HTML/b/x.html"},
      {"../a.txt", "/", std::nullopt},
      {"/home/me/a.txt", "/", "HTML/home/me/a.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " with " + c.separators);
    EXPECT_EQ(page_of(c.source, c.separators), c.page);
  }
}

TEST(IsAbsolute, ADriveLetterOnlyWhereNamesHoldNoColon) {
  // A drive letter counts as absolute only under the Windows rules; under the Linux rules
  // 'C:a.txt' is a relative name.
  const PathRules linux{"/", false};
  const PathRules windows{"/\\", true};
  EXPECT_TRUE(is_absolute("/a.txt", linux));
  EXPECT_TRUE(is_absolute("\\a.txt", windows));
  EXPECT_FALSE(is_absolute("C:a.txt", linux));
  EXPECT_TRUE(is_absolute("C:\\site\\a.txt", windows));
  EXPECT_FALSE(is_absolute("trips/a.txt", windows));
}

TEST(NotePages, SourcesThatMakeOnePageAlsoWhereLetterCaseDoesNotCount) {
  testing::MemoryFileSystem disk;
  disk.rules = {"/", false};
  // The disk counts case, so About.txt and about.txt, and trips/ and Trips/, are separate files.
  for (const char* name : {"a.txt", "a.md", "About.txt", "about.txt", "about.md", "trips/alps.txt",
                           "Trips/alps.txt"}) {
    disk.add_file(name, "<p>\n");
  }
  // One file by two names, as a system where letter case does not count takes them.
  disk.add_alias("ABOUT.TXT", "About.txt");
  struct Case {
    const char* name;
    std::vector<const char*> sources;
    std::vector<std::string> findings;  // "path: message"
  };
  // The later source of each pair is the one reported. A source that is an earlier one's very file
  // by another name gives nothing. So does A.txt, which is not on the disk, even though its page
  // differs from HTML/a.html only in case. With three sources, the clash with the very page is
  // reported apart from the clash in case.
  const Case cases[] = {
      {"two sources of one page",
       {"a.txt", "a.md"},
       {"a.md: makes the same page as a.txt: HTML/a.html holds only the later one"}},
      {"pages that differ only in letter case",
       {"About.txt", "about.txt"},
       {"about.txt: makes the same page as About.txt where letter case does not count (Windows, "
        "macOS): HTML/About.html and HTML/about.html are one page there, which holds only the "
        "later one"}},
      {"a folder that differs only in letter case",
       {"trips/alps.txt", "Trips/alps.txt"},
       {"Trips/alps.txt: makes the same page as trips/alps.txt where letter case does not count "
        "(Windows, macOS): HTML/trips/alps.html and HTML/Trips/alps.html are one page there, "
        "which holds only the later one"}},
      {"the very page is told before one in another case",
       {"About.txt", "about.txt", "about.md"},
       {"about.txt: makes the same page as About.txt where letter case does not count (Windows, "
        "macOS): HTML/About.html and HTML/about.html are one page there, which holds only the "
        "later one",
        "about.md: makes the same page as about.txt: HTML/about.html holds only the later one"}},
      {"one file named in two cases", {"About.txt", "ABOUT.TXT"}, {}},
      {"a source in another case that is not there", {"a.txt", "A.txt"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunPages pages;
    std::vector<Finding> findings;
    // Sources go in as a pointer-and-size view of the vector, and every finding must carry
    // Check::same_page.
    note_pages({c.sources.data(), c.sources.size()}, disk, pages, findings);
    std::vector<std::string> shown;
    for (const Finding& finding : findings) {
      EXPECT_EQ(finding.check, Check::same_page);
      shown.push_back(finding.path + ": " + finding.message);
    }
    EXPECT_EQ(shown, c.findings);
  }
}

TEST(PlacementFinding, AdvisesTheFolderToMakeOrQuotesTheConverter) {
  testing::MemoryFileSystem disk;
  disk.rules = {"/", false};
  disk.add_directory("HTML");
  // The kept name holds the doubled slash as the converter writes it. For trips/a.txt only
  // HTML/trips is absent, so the finding is missing_folder with a mkdir note. That note uses -p
  // and '/' under the Linux rules, and no -p and '\' under the Windows rules.
  const KeptOutcome not_opened{OutcomeKind::page_not_opened, "HTML//trips/a.html", 0, 0};
  Finding missing = placement_finding("trips/a.txt", not_opened, disk);
  EXPECT_EQ(missing.check, Check::missing_folder);
  EXPECT_EQ(missing.message, "the folder HTML/trips of its page is not there");
  EXPECT_EQ(missing.notes, std::vector<Note>{"make it with: mkdir -p HTML/trips"});
  disk.rules = {"/\\", true};
  EXPECT_EQ(placement_finding("trips/a.txt", not_opened, disk).notes,
            std::vector<Note>{"make it with: mkdir HTML\\trips"});
  // A page at the top of HTML/ lacks no folder but HTML/ itself, which the converter makes.
  const KeptOutcome top{OutcomeKind::page_not_opened, "HTML//a.html", 0, 0};
  // Here the finding quotes the converter's error text, with the page name exactly as kept.
  Finding refused = placement_finding("a.txt", top, disk);
  EXPECT_EQ(refused.check, Check::page_refused);
  EXPECT_EQ(refused.message,
            "the converter will not write its page: \"ERROR: OUT DIRECTORY NOT FOUND. FAILED IN "
            "WRITING HTML//a.html\"");
}

}  // namespace
}  // namespace vuq
