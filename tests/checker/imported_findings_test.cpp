/*
 * Tests ImportedFindings, which gathers findings about imported files while pages are checked one
 * after another. begin_page starts a page with its path and folder, note_import records the line
 * that imports a file, and hold keeps a finding raised in an imported file. take_all returns each
 * finding once, sorted by line, with a note that names the importing line and counts the other
 * pages, and leaves nothing held.
 */
#include "checker/imported_findings.h"

#include <gtest/gtest.h>

#include <vector>

#include "checker/findings.h"

namespace vuq {
namespace {

// Every call makes the same finding, so holding it on several pages must merge it into one.
Finding missing_style(std::string message = "'../style.css' is not there") {
  return line_finding(Check::missing_file, "parts/head.inc", 2, 30, std::move(message));
}

TEST(ImportedFindings, ShownOnceWithTheFirstImportingLineAndHowManyOthersImport) {
  ImportedFindings imported;
  imported.begin_page("index.txt", "HTML/");
  imported.note_import("parts/head.inc", 3, 11);
  imported.note_import("parts/head.inc", 9, 11);  // the same page again
  imported.begin_page("gallery.txt", "HTML/");
  imported.note_import("parts/head.inc", 1, 11);
  imported.hold(missing_style());
  imported.begin_page("about.txt", "HTML/");
  imported.note_import("parts/head.inc", 1, 11);
  imported.hold(missing_style());
  imported.hold(line_finding(Check::imported_directive, "parts/head.inc", 1, 1, "VUQ_Import"));

  const std::vector<Finding> findings = imported.take_all();
  ASSERT_EQ(findings.size(), 2U);
  // index.txt imports the file but holds nothing, so gallery.txt brings the finding and index.txt
  // and about.txt are the 2 others.
  EXPECT_EQ(findings[0].line, 1U);  // by line, not by when they were held
  ASSERT_EQ(findings[1].notes.size(), 1U);
  // The page that first brought it, not the first that imports the file.
  EXPECT_EQ(
      findings[1].notes[0],
      Note("gallery.txt", 1, 11, "'parts/head.inc' is imported here; 2 other pages import it too"));
  EXPECT_TRUE(imported.take_all().empty());
}

TEST(ImportedFindings, ARelativeUrlInAFileThatPagesOfSeveralFoldersImportSaysSo) {
  struct Case {
    const char* name;
    std::vector<const char*> folders;
    const char* folder_note;  // empty: none
  };
  const std::vector<Case> cases = {
      {"one page", {"HTML/"}, ""},
      {"one folder", {"HTML/", "HTML/"}, ""},
      {"two folders",
       {"HTML/", "HTML/trips/"},
       "pages in 2 folders (HTML/, HTML/trips/) import it"},
      {"many folders",
       {"HTML/", "HTML/a/", "HTML/b/", "HTML/c/", "HTML/d/"},
       "pages in more than 3 folders import it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportedFindings imported;
    for (const char* folder : c.folders) {
      // Each page gets its own path in the given folder, so a folder named twice still means two
      // pages.
      imported.begin_page(std::string(folder) + "page.txt", folder);
      imported.note_import("parts/head.inc", 1, 11);
      imported.hold(missing_style());
      imported.hold(line_finding(Check::utf16, "parts/head.inc", 4, 1, "a NUL byte"));
    }
    const std::vector<Finding> findings = imported.take_all();
    ASSERT_EQ(findings.size(), 2U);
    // Only a URL depends on the page's folder.
    EXPECT_EQ(findings[1].notes.size(), 1U);
    // With no folder note only the importing-line note is there; a repeated folder counts once,
    // and more than 3 folders are counted rather than listed.
    if (c.folder_note[0] == '\0') {
      EXPECT_EQ(findings[0].notes.size(), 1U);
    } else {
      ASSERT_EQ(findings[0].notes.size(), 2U);
      EXPECT_EQ(findings[0].notes[1].text.find(c.folder_note), 0U) << findings[0].notes[1].text;
      EXPECT_TRUE(findings[0].notes[0].has_own_place());
    }
  }
}

}  // namespace
}  // namespace vuq
