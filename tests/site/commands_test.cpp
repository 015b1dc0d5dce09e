/*
 * Tests the three site commands on an in-memory file system with memory sinks for the report and
 * the errors. build_site converts each source that the site file does not exclude into its page
 * below HTML/. It then runs the checker over the same sources and ends with one summary that adds
 * the converter's messages to the checker's findings. init_site writes the initial site file and
 * new_site makes a starter site in a new folder. Each test compares the returned SiteOutcome, the
 * exact report and error text and the files left on disk.
 */
#include "site/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/check_run.h"
#include "converter/run_driver.h"
#include "site/site_file.h"
#include "site/starter_site.h"
#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace vuq {
namespace {

class SiteBuild : public ::testing::Test {
 protected:
  // Every SiteBuild site starts with a site file that excludes drafts, so drafts/next.txt in the
  // first test gets no page; tests that need another site file, or none, make their own file
  // system.
  SiteBuild() { disk.add_file(std::string(kSiteFileName), "exclude drafts\n"); }

  // Fixture members carry the disk, the report and the errors between the build and the test's
  // expectations, so a test inspects them after calling this.
  SiteOutcome build() { return build_site(disk, not_to_read, out, errors); }

  testing::MemoryFileSystem disk;
  // Left as constructed here; only the page replacement tests add the console's file to such a
  // list.
  FilesNotToRead not_to_read;
  testing::MemorySink out;
  testing::MemorySink errors;
};

// Pages come in byte order of the source paths: 'i' sorts before 't', so index.txt is converted
// before trips/alps.txt, and the .inc part gives no page of its own.
TEST_F(SiteBuild, ConvertsEverySourceInByteOrderIntoItsPageAndSaysSo) {
  disk.add_file("parts/head.inc", "<head>\n");
  disk.add_file("index.txt", "VUQ_Import(parts/head.inc)\n<p>home</p>\n");
  disk.add_file("trips/alps.txt", "  VUQ_Foto_Link(a$.png, a$.png, t, 1, 1)\n");
  disk.add_file("drafts/next.txt", "<p>not yet</p>\n");
  // The template a$.png with number 1 names a1.png, so this file beside the page makes the link's
  // pictures present and the check warns of nothing.
  disk.add_file("HTML/trips/a1.png");
  EXPECT_EQ(build(), SiteOutcome::clean);
  EXPECT_EQ(out.text,
            "converted index.txt -> HTML/index.html\n"
            "converted trips/alps.txt -> HTML/trips/alps.html\n"
            "2 sources checked: 0 errors, 0 warnings\n"
            "2 pages: 2 converted, 0 up to date, 0 removed; 0 errors, 0 warnings\n");
  EXPECT_EQ(errors.text, "");
  // The import is replaced by the text of parts/head.inc.
  EXPECT_EQ(disk.content("HTML/index.html"), "<head>\n\n<p>home</p>\n\n");
  EXPECT_EQ(disk.content("HTML/trips/alps.html"),
            "  <a href=\"a1.png\">\n          <img class=\"t\" src=\"a1.png\"></a>\n\n");
  EXPECT_EQ(disk.find("HTML/drafts/next.html"), nullptr);
}

TEST_F(SiteBuild, GivesTheSamePagesAsTheConvertersOwnStepInTheSameOrder) {
  // The second source imports the page the first made: the order decides what it copies.
  disk.add_file("a.txt", "<p>a</p>\n");
  disk.add_file("b.txt", "VUQ_Import(HTML/a.html)\n");
  build();
  // The same sources converted by convert_source directly, in the same order and with a Report of
  // their own, give the pages to compare with.
  testing::MemoryFileSystem direct;
  direct.add_file("a.txt", "<p>a</p>\n");
  direct.add_file("b.txt", "VUQ_Import(HTML/a.html)\n");
  testing::MemorySink console;
  Report report(console);
  for (const char* source : {"a.txt", "b.txt"}) convert_source(source, direct, not_to_read, report);
  EXPECT_EQ(disk.content("HTML/a.html"), direct.content("HTML/a.html"));
  EXPECT_EQ(disk.content("HTML/b.html"), direct.content("HTML/b.html"));
  // b's page holds a's page text, which shows that a's page was written before b was read.
  EXPECT_EQ(disk.content("HTML/b.html"), "<p>a</p>\n\n\n\n");
}

// The source imports its own page while an old one exists there, so the build and the direct
// conversion must agree on refusing it.
TEST_F(SiteBuild, ASourceThatImportsItsOwnOldPageIsRefusedAsTheConverterRefusesIt) {
  disk.add_file("a.txt", "<p>a</p>\nVUQ_Import(HTML/a.html)\n");
  disk.add_file("HTML/a.html", "old");
  EXPECT_EQ(build(), SiteOutcome::found);
  testing::MemoryFileSystem direct;
  direct.add_file("a.txt", "<p>a</p>\nVUQ_Import(HTML/a.html)\n");
  direct.add_file("HTML/a.html", "old");
  testing::MemorySink console;
  Report report(console);
  convert_source("a.txt", direct, not_to_read, report);
  EXPECT_EQ(disk.content("HTML/a.html"), direct.content("HTML/a.html"));
  // The converter's own error comes first, then the checker's finding at the same position 2:12;
  // the checker counts 1 error, while the site summary counts both as 2.
  EXPECT_EQ(out.text,
            "converted a.txt -> HTML/a.html\n"
            "a.txt:2:12: error: File HTML/a.html is the output file\n"
            "a.txt:2:12: error: the converter reports \"ERROR: File HTML/a.html is the output "
            "file\" [converter-error]\n"
            "1 source checked: 1 error, 0 warnings\n"
            "1 page: 1 converted, 0 up to date, 0 removed; 2 errors, 0 warnings\n");
}

TEST_F(SiteBuild, MakesTheOutputFolderAndEveryFolderAPageNeeds) {
  disk.add_file("a.txt");
  disk.add_file("trips/2024/rome.txt");
  disk.add_file("trips/alps.txt");
  // Writing below HTML fails until the folder is made, so the build has to make it first.
  disk.require_directory("HTML");
  EXPECT_EQ(build(), SiteOutcome::clean);
  // Parents are made before the folders inside them: HTML, then HTML/trips, then HTML/trips/2024,
  // whose source sorts before trips/alps.txt because '2' precedes 'a'.
  EXPECT_EQ(disk.made_directories,
            (std::vector<std::string>{"HTML", "HTML/trips", "HTML/trips/2024"}));
  EXPECT_NE(disk.find("HTML/trips/2024/rome.html"), nullptr);
}

TEST_F(SiteBuild, AFolderOfTheOutputThatIsALinkIsLeftForTheConverterToJudge) {
  disk.add_file("trips/alps.txt");
  disk.add_file("HTML/trips/x");
  // HTML/trips is a link that leads outside the output folder, so the build must not make or write
  // through it.
  disk.refuse_writing["HTML/trips"] = WriteFailure::link;
  disk.folders_outside.insert("HTML/trips");
  EXPECT_EQ(build(), SiteOutcome::found);
  EXPECT_EQ(disk.made_directories, std::vector<std::string>{});
  // The path with a doubled slash is the converter's own message, quoted as it stands; the
  // link-outside warning comes from the checker, which adds it to 1 error from the converter for 2
  // errors and 1 warning.
  EXPECT_EQ(out.text,
            "not converted trips/alps.txt: HTML/trips/alps.html is left as it was\n"
            "trips/alps.txt: error: OUTPUT FILE HTML//trips/alps.html IS OUTSIDE THE OUTPUT "
            "DIRECTORY\n"
            "trips/alps.txt: error: the converter will not write its page: \"ERROR: OUTPUT FILE "
            "HTML//trips/alps.html IS OUTSIDE THE OUTPUT DIRECTORY\" [page-refused]\n"
            "HTML/trips: warning: a link inside HTML/ that leads outside it [link-outside]\n"
            "1 source checked: 1 error, 1 warning\n"
            "1 page: 0 converted, 0 up to date, 0 removed; 2 errors, 1 warning\n");
}

TEST_F(SiteBuild, WarningsAndErrorsOfALineComeWithThePageTheyAreIn) {
  disk.add_file("a.txt", "<p>\nVUQ_Import(missing.inc)\nVUQ_Foto_Link(a$(, b, c, 1, 1)\n");
  EXPECT_EQ(build(), SiteOutcome::found);
  // The converter's messages for the page (2:12 and 3:17) come first, then the checker's in
  // position order; the summary adds the converter's 1 error and 1 warning to the checker's 1
  // error and 3 warnings, giving 2 errors and 4 warnings.
  EXPECT_EQ(out.text,
            "converted a.txt -> HTML/a.html\n"
            "a.txt:2:12: error: File missing.inc not found\n"
            "a.txt:3:17: warning: Check code\n"
            "a.txt:2:12: error: the file 'missing.inc' is not there [import-not-found]\n"
            "a.txt:3:15: warning: 2 of the 2 files this directive points at are not there: "
            "'a1(', 'b'; the first would be HTML/a1( [missing-file]\n"
            "a.txt:3:17: warning: '(' inside the argument: the converter warns \"Check code\" "
            "[check-code]\n"
            "a.txt:3:20: warning: the image template 'b' has no '$': every picture gets the same "
            "file [template-dollar]\n"
            "1 source checked: 1 error, 3 warnings\n"
            "1 page: 1 converted, 0 up to date, 0 removed; 2 errors, 4 warnings\n");
}

TEST_F(SiteBuild, ASourceThatFailsLeavesTheOldPageAndNoTemporaryFile) {
  disk.add_file("a.txt", "<p>new</p>\n");
  disk.fail_reading.insert("a.txt");
  disk.add_file("HTML/a.html", "old");
  EXPECT_EQ(build(), SiteOutcome::found);
  EXPECT_EQ(disk.content("HTML/a.html"), "old");
  // A failed conversion must leave no hidden temporary page beside the old one.
  EXPECT_EQ(disk.find("HTML/.a.html.tmp"), nullptr);
  EXPECT_EQ(out.text,
            "not converted a.txt: HTML/a.html is left as it was\n"
            "a.txt:2: error: FAILED IN READING a.txt\n"
            "a.txt: error: reading fails: the converter reports \"ERROR: FAILED IN READING "
            "a.txt\" [converter-error]\n"
            "1 source checked: 1 error, 0 warnings\n"
            "1 page: 0 converted, 0 up to date, 0 removed; 2 errors, 0 warnings\n");
}

TEST_F(SiteBuild, APageThatCannotTakeItsNameIsAnError) {
  disk.add_file("a.txt", "<p>new</p>\n");
  disk.add_file("HTML/a.html", "old");
  // The page is written but the rename over the old page fails.
  disk.fail_replacing.insert("HTML/a.html");
  EXPECT_EQ(build(), SiteOutcome::found);
  EXPECT_EQ(disk.content("HTML/a.html"), "old");
  // Only the site's own line counts as an error: the checker finds nothing, so the checker reports
  // 0 errors while the summary reports 1.
  EXPECT_EQ(out.text,
            "not converted a.txt: HTML/a.html is left as it was\n"
            "HTML/a.html: error: the new page could not take the place of the old\n"
            "1 source checked: 0 errors, 0 warnings\n"
            "1 page: 0 converted, 0 up to date, 0 removed; 1 error, 0 warnings\n");
}

TEST_F(SiteBuild, AReportThatCannotBeWrittenInFullIsNoResult) {
  disk.add_file("a.txt", "<p>a</p>\n");
  // This sink cannot take the whole report, as the two error lines below show.
  testing::MemorySink full(10);
  EXPECT_EQ(build_site(disk, not_to_read, full, errors), SiteOutcome::could_not_run);
  EXPECT_EQ(errors.text,
            "vuq2html-check: the findings could not all be written\n"
            "vuq2html-site: the report could not be written in full\n");
  // The outcome is could_not_run because the report is incomplete, even though the page was
  // written.
  EXPECT_EQ(disk.content("HTML/a.html"), "<p>a</p>\n\n");  // the build itself went on
}

// The checks are vuq2html-check's own; the build adds that they run on the whole site after it,
// on the same sources in the same order, and that their findings count in its summary.
TEST_F(SiteBuild, ChecksTheWholeSiteAfterItAsTheCheckerDoes) {
  disk.add_file("a.txt", "<a href=\"gone.html\">\n<img src=\"../img/x.png\">\n");
  disk.add_file("b.txt", "<a href=\"a.html\">\n");
  // A copy made before the build, so the checker sees the same sources as the build did.
  testing::MemoryFileSystem same = disk;
  EXPECT_EQ(build(), SiteOutcome::found);
  const char* sources[] = {"a.txt", "b.txt"};
  testing::MemorySink checker_out;
  testing::MemorySink checker_errors;
  FindingCounts counts;
  check_sources({sources, 2}, CheckMode::findings, same, not_to_read, checker_out, checker_errors,
                {}, MemoryPage::kLimit, SiteRoot{}, &counts);
  // At least two findings are required, so that the comparison below shows findings actually
  // counted and not an empty report.
  ASSERT_GT(counts.warnings + counts.errors, 1);
  // The build's report is its conversion lines, then the checker's output word for word, then the
  // site summary using the checker's counts, since the conversions reported nothing.
  EXPECT_EQ(out.text,
            "converted a.txt -> HTML/a.html\n"
            "converted b.txt -> HTML/b.html\n" +
                checker_out.text + "2 pages: 2 converted, 0 up to date, 0 removed; " +
                std::to_string(counts.errors) + " errors, " + std::to_string(counts.warnings) +
                " warnings\n");
  EXPECT_EQ(errors.text, "");
}

TEST_F(SiteBuild, WithoutAGoodSiteFileNothingIsConverted) {
  struct Case {
    const char* name;
    const char* site_file;  // none: no site file
    bool unreadable;
    const char* error;
  };
  const Case cases[] = {
      {"no site file", nullptr, false,
       "vuq2html-site: no vuq2html.site here: this folder is no site; 'vuq2html-site init' makes "
       "one\n"},
      {"a bad line", "exclude a\n\npublish\n", false,
       "vuq2html.site:3: error: publish needs a path from the site folder\n"},
      {"a site file that cannot be read", "", true,
       "vuq2html-site: vuq2html.site cannot be read\n"},
  };
  // Each failure must stop the build before any output, page or folder is made.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem site;
    site.add_file("a.txt", "<p>a</p>\n");
    if (c.site_file) site.add_file(std::string(kSiteFileName), c.site_file);
    if (c.unreadable) site.fail_reading.insert(std::string(kSiteFileName));
    testing::MemorySink site_out;
    testing::MemorySink site_errors;
    EXPECT_EQ(build_site(site, not_to_read, site_out, site_errors), SiteOutcome::could_not_run);
    EXPECT_EQ(site_errors.text, c.error);
    EXPECT_EQ(site_out.text, "");
    EXPECT_EQ(site.find("HTML/a.html"), nullptr);
    EXPECT_TRUE(site.made_directories.empty());
  }
}

// init_site writes the file only when none exists; a second call leaves a user's file untouched
// and says so on the error sink.
TEST(SiteInit, WritesTheInitialSiteFileOnlyWhereThereIsNone) {
  testing::MemoryFileSystem disk;
  testing::MemorySink out;
  testing::MemorySink errors;
  EXPECT_EQ(init_site(disk, out, errors), SiteOutcome::clean);
  EXPECT_EQ(disk.content(std::string(kSiteFileName)), initial_site_file());
  EXPECT_EQ(out.text, "made vuq2html.site: the settings of the site in this folder\n");
  disk.add_file(std::string(kSiteFileName), "exclude mine\n");
  out.text.clear();
  EXPECT_EQ(init_site(disk, out, errors), SiteOutcome::could_not_run);
  EXPECT_EQ(disk.content(std::string(kSiteFileName)), "exclude mine\n");
  EXPECT_EQ(errors.text, "vuq2html-site: vuq2html.site is here already; nothing is written\n");
  EXPECT_EQ(out.text, "");
}

TEST(SiteInit, ASiteFileThatCannotBeWrittenIsNotLeftHalfWritten) {
  testing::MemoryFileSystem disk;
  // The site file has room for only 10 bytes, so writing it fails partway.
  disk.room[std::string(kSiteFileName)] = 10;
  testing::MemorySink out;
  testing::MemorySink errors;
  EXPECT_EQ(init_site(disk, out, errors), SiteOutcome::could_not_run);
  // The half-written site file must not be left behind.
  EXPECT_EQ(disk.find(std::string(kSiteFileName)), nullptr);
  EXPECT_EQ(errors.text, "vuq2html-site: vuq2html.site could not be written\n");
}

TEST(SiteNew, TheStarterSiteBuildsCleanAtOnce) {
  testing::MemoryFileSystem disk;
  testing::MemorySink out;
  testing::MemorySink errors;
  // Only the start of the message is fixed, because the part after the parenthesis can vary.
  EXPECT_EQ(new_site(disk, "mysite", out, errors), SiteOutcome::clean);
  EXPECT_EQ(out.text.find("made the starter site in mysite ("), 0U) << out.text;
  EXPECT_NE(disk.find("mysite/" + std::string(kSiteFileName)), nullptr);

  // Built where it was made, as the message says: every page converts without a word.
  testing::MemoryFileSystem site;
  // Each starter file is placed at its own path in a fresh file system, which is the folder
  // new_site made, seen from inside it.
  for (const StarterFile& file : starter_files()) {
    site.add_file(std::string(file.path), std::string(file.bytes));
  }
  FilesNotToRead not_to_read;
  testing::MemorySink report;
  EXPECT_EQ(build_site(site, not_to_read, report, errors), SiteOutcome::clean) << report.text;
  EXPECT_EQ(errors.text, "");
}

// new_site refuses a folder that already holds files, writes nothing and leaves the existing file
// as it was.
TEST(SiteNew, AFolderThatHoldsFilesIsRefusedWithWhatToDo) {
  testing::MemoryFileSystem disk;
  disk.add_file("mysite/notes.txt", "mine");
  testing::MemorySink out;
  testing::MemorySink errors;
  EXPECT_EQ(new_site(disk, "mysite", out, errors), SiteOutcome::could_not_run);
  EXPECT_EQ(errors.text,
            "vuq2html-site: mysite holds files already: name a new folder, or an empty one "
            "(init makes a site of the files in a folder)\n");
  EXPECT_EQ(out.text, "");
  EXPECT_EQ(disk.content("mysite/notes.txt"), "mine");
}

}  // namespace
}  // namespace vuq
