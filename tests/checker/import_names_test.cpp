/*
 * Tests ImportNames, which checks the file names given to VUQ_Import against a file system, here
 * an in-memory one. spelling_on_disk gives the name as the disk spells it when it matches only in
 * another letter case, and nullopt when it matches exactly or not at all; it lists each folder
 * once and reuses the listing. check appends findings about a name, given the line's place, the
 * column where the name begins and whether the import is read.
 */
#include "checker/import_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

TEST(ImportNames, FindsTheSpellingOnDiskListingEachFolderOnce) {
  testing::MemoryFileSystem disk;
  disk.rules = {"/", false};
  for (int i = 0; i < 50; ++i) disk.add_file("parts/File" + std::to_string(i) + ".inc");
  ImportNames names(disk);
  // The folder part is matched in any case too, so both "Parts" and "file7" come back in the
  // disk's spelling.
  EXPECT_EQ(names.spelling_on_disk("Parts/file7.inc"),
            std::optional<std::string>("parts/File7.inc"));
  EXPECT_EQ(names.spelling_on_disk("parts/File8.inc"), std::nullopt);  // spelt as on the disk
  EXPECT_EQ(names.spelling_on_disk("parts/gone.inc"), std::nullopt);
  // Fifty more lookups in capitals reuse the listings already made, which folders_listed counts.
  for (int i = 0; i < 50; ++i) names.spelling_on_disk("PARTS/file" + std::to_string(i) + ".INC");
  // The site folder and parts/, each once, however many names are looked for in them.
  EXPECT_EQ(disk.folders_listed, 2);
}

TEST(ImportNames, FindsWhatTheNameOfAReadImportTells) {
  struct Case {
    const char* name;
    bool read;
    std::vector<std::string> findings;
  };
  // A leading blank or a backslash marks the import unread; a name that differs from the disk only
  // in case is still flagged when read, and a name outside the site folder is flagged only when
  // read.
  const Case cases[] = {
      {"parts/head.inc", true, {}},
      {" parts/head.inc", false, {"import-blanks"}},
      {"parts\\head.inc", false, {"import-portability"}},
      {"Parts/head.inc", true, {"import-portability"}},
      {"/etc/passwd", true, {"import-outside"}},
      {"../outside.inc", true, {"import-outside"}},
      {"../outside.inc", false, {}},  // what is not read brings nothing into the page
  };
  testing::MemoryFileSystem disk;
  disk.rules = {"/", false};
  disk.add_file("parts/head.inc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportNames names(disk);
    std::vector<Finding> findings;
    // The column 12 is where the name begins in the line; findings then point into the name, as
    // the next test's column shows.
    names.check(c.name, {"a.txt", 3}, 12, c.read, findings);
    std::vector<std::string> checks;
    for (const Finding& finding : findings) {
      checks.emplace_back(info_of(finding.check).name);
      EXPECT_EQ(finding.path, "a.txt");
      EXPECT_EQ(finding.line, 3u);
    }
    EXPECT_EQ(checks, c.findings);
  }
}

// The name suggested for a backslash works on every system: the disk's spelling where the
// file is there in another letter case.
TEST(ImportNames, SuggestsForABackslashTheNameThatExists) {
  struct Case {
    const char* name;
    const char* note;
  };
  // The backslash in each name is at offset 5, so the finding's column is 12 + 5 = 17; where the
  // file exists in another case its disk spelling is suggested, otherwise only the separator
  // changes.
  const Case cases[] = {
      {"parts\\footer.inc", "write 'parts/footer.inc', which works everywhere"},
      {"parts\\Footer.inc", "write 'parts/footer.inc', which works everywhere"},
      {"Parts\\FOOTER.INC", "write 'parts/footer.inc', which works everywhere"},
      {"parts\\gone.inc", "write 'parts/gone.inc', which works everywhere"},
  };
  testing::MemoryFileSystem disk;
  disk.rules = {"/", false};
  disk.add_file("parts/footer.inc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportNames names(disk);
    std::vector<Finding> findings;
    names.check(c.name, {"a.txt", 1}, 12, false, findings);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].column, 17u);
    ASSERT_EQ(findings[0].notes.size(), 1u);
    EXPECT_EQ(findings[0].notes[0].text, c.note);
  }
}

TEST(ImportNames, OnWindowsADeviceIsNamedAsOne) {
  testing::MemoryFileSystem disk;
  // These rules take both separators, with true set as in the Windows test.
  disk.rules = {"/\\", true};
  struct Case {
    const char* name;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      // No other spelling of a device's own name works, so none is suggested.
      {"\\\\.\\CONIN$",
       {"the import reads '\\\\.\\CONIN$', outside the site folder (a device): its text is "
        "published with the page"}},
      {"nul",
       {"the import reads 'nul', outside the site folder (a device): its text is published with "
        "the page"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportNames names(disk);
    std::vector<Finding> findings;
    names.check(c.name, {"a.txt", 1}, 12, true, findings);
    std::vector<std::string> messages;
    for (const Finding& finding : findings) messages.push_back(finding.message);
    EXPECT_EQ(messages, c.messages);
  }
}

}  // namespace
}  // namespace vuq
