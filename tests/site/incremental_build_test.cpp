/*
 * Tests incremental builds. build_site keeps HTML/.vuq2html-site.state, which lists for each page
 * a source, the page path, a file stamp and a content digest, together with the program string. On
 * the next build it converts only the pages whose inputs, page or program changed, counts the rest
 * up to date, and removes pages it wrote whose sources are gone. build_in runs one build as a
 * process that sees no other build running and returns what it printed without the checker's
 * summary line; pages_of collects the output files for comparison. Other tests cover a lock file
 * that stops a second build, a build killed partway, and the file system wrapper that records
 * which files a conversion read.
 */
#include "site/incremental_build.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "site/commands.h"
#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace vuq {
namespace {

// The report of a rebuild of make_site's two pages, index and alps, when nothing changed.
constexpr const char* kAllUpToDate =
    "2 pages: 0 converted, 2 up to date, 0 removed; 0 errors, 0 warnings\n";

// A site file excluding drafts, one imported part and two sources, which give HTML/index.html and
// HTML/trips/alps.html.
void make_site(testing::MemoryFileSystem& disk) {
  disk.add_file("vuq2html.site", "exclude drafts\n");
  disk.add_file("parts/head.inc", "<head>\n");
  disk.add_file("index.txt", "VUQ_Import(parts/head.inc)\n<p>home</p>\n");
  disk.add_file("trips/alps.txt", "<p>alps</p>\n");
}

// What a build printed, to its report and its errors.
std::string build_in(testing::MemoryFileSystem& disk, const std::string& program = "1.0.0 1") {
  testing::MemorySink out;
  testing::MemorySink errors;
  const FilesNotToRead not_to_read;
  // Every other build is taken to be dead, as one that was killed is.
  const RunningProgram running{41, [](std::uint64_t) { return false; }, program};
  build_site(disk, not_to_read, out, errors, running);
  // The checks after the build (tested with them) end with the checker's summary, left out here.
  std::string shown;
  std::size_t start = 0;
  while (start < out.text.size()) {
    const std::size_t end = out.text.find('\n', start) + 1;
    const std::string line = out.text.substr(start, end - start);
    // The checker's summary line is the one holding " checked: ", as in "2 sources checked: ...".
    if (line.find(" checked: ") == std::string::npos) shown += line;
    start = end;
  }
  return shown + errors.text;
}

// Every file below HTML/ but the state, with its content.
std::map<std::string, std::string> pages_of(testing::MemoryFileSystem& disk) {
  std::map<std::string, std::string> pages;
  // A std::function is used so that the lambda can call itself on each subfolder.
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    disk.list_folder(folder, [&](std::string_view entry) {
      const std::string name = folder + "/" + std::string(entry);
      if (disk.kind_of_path(name, false) == PathKind::directory) {
        visit(name);
      } else if (name != "HTML/.vuq2html-site.state") {
        pages[name] = disk.content(name);
      }
    });
  };
  visit("HTML");
  return pages;
}

class IncrementalSiteBuild : public ::testing::Test {
 protected:
  IncrementalSiteBuild() {
    make_site(disk);
    // Each test starts from a site that has already been built once.
    build();
  }
  std::string build(const std::string& program = "1.0.0 1") {
    // Cleared so that a test sees only the file operations of this build.
    disk.steps.clear();
    return build_in(disk, program);
  }

  testing::MemoryFileSystem disk;
};

TEST_F(IncrementalSiteBuild, NothingChangedWritesNothingAndCountsEveryPageUpToDate) {
  EXPECT_EQ(build(), kAllUpToDate);
  for (const std::string& step : disk.steps) {
    SCOPED_TRACE(step);
    // Steps on the lock are allowed; every other step must only read, close, or ask where a page
    // would be placed.
    if (step.find("HTML/.vuq2html-site.lock") != std::string::npos) continue;
    // Reading, and the checks' questions of where a page would be placed.
    EXPECT_TRUE(step.rfind("read ", 0) == 0 || step.rfind("close ", 0) == 0 ||
                step.rfind("place ", 0) == 0);
  }
}

TEST_F(IncrementalSiteBuild, AChangeConvertsThePagesItTouchesAndNoOther) {
  struct Case {
    const char* name;
    std::function<void(testing::MemoryFileSystem&)> change;
    std::string program;
    std::string converted;
  };
  const std::string alps = "converted trips/alps.txt -> HTML/trips/alps.html\n";
  const std::string index = "converted index.txt -> HTML/index.html\n";
  // Same-size edits and a same-bytes replacement must still be noticed, so size alone does not
  // decide; a page edited by hand or deleted is written again from its source.
  const Case cases[] = {
      {"a source edited in place to the same size",
       [](auto& files) { files.edit("trips/alps.txt", "<p>ALPS</p>\n"); }, "1.0.0 1", alps},
      {"a source replaced by another file of the same bytes",
       [](auto& files) { files.add_file("trips/alps.txt", "<p>alps</p>\n"); }, "1.0.0 1", alps},
      {"an import edited", [](auto& files) { files.edit("parts/head.inc", "<HEAD>\n"); }, "1.0.0 1",
       index},
      {"a page edited by hand", [](auto& files) { files.edit("HTML/index.html", "mine"); },
       "1.0.0 1", index},
      {"a page deleted", [](auto& files) { files.remove("HTML/trips/alps.html"); }, "1.0.0 1",
       alps},
      {"the program changed", [](auto&) {}, "1.0.0 2", index + alps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem site;
    make_site(site);
    build_in(site);
    c.change(site);
    // Only the program change converts both pages; every other case converts one.
    const std::size_t count = c.converted == index + alps ? 2 : 1;
    EXPECT_EQ(build_in(site, c.program), c.converted + "2 pages: " + std::to_string(count) +
                                             " converted, " + std::to_string(2 - count) +
                                             " up to date, 0 removed; 0 errors, 0 warnings\n");
    // A second build finds everything up to date, which shows the first one recorded its new
    // state.
    EXPECT_EQ(build_in(site, c.program), kAllUpToDate);
  }
}

// zermatt imports alps's page, and trips/alps.txt sorts first, so alps is converted and then
// zermatt sees its page changed.
TEST_F(IncrementalSiteBuild, APageThatImportsAPageConvertedBeforeItIsConvertedToo) {
  disk.add_file("trips/zermatt.txt", "VUQ_Import(HTML/trips/alps.html)\n");
  build();
  disk.edit("trips/alps.txt", "<p>ALPS</p>\n");
  EXPECT_EQ(build(),
            "converted trips/alps.txt -> HTML/trips/alps.html\n"
            "converted trips/zermatt.txt -> HTML/trips/zermatt.html\n"
            "3 pages: 2 converted, 1 up to date, 0 removed; 0 errors, 0 warnings\n");
  EXPECT_EQ(disk.content("HTML/trips/zermatt.html"), "<p>ALPS</p>\n\n\n\n");
}

// A conversion that reported errors is done again on every build, and its messages are printed
// each time, until its import exists.
TEST_F(IncrementalSiteBuild, APageWhoseConversionWarnedIsConvertedAndToldEachTime) {
  disk.add_file("trips/bern.txt", "VUQ_Import(parts/bern.inc)\n");
  const std::string missing =
      "converted trips/bern.txt -> HTML/trips/bern.html\n"
      "trips/bern.txt:1:12: error: File parts/bern.inc not found\n"
      "trips/bern.txt:1:12: error: the file 'parts/bern.inc' is not there [import-not-found]\n"
      "3 pages: 1 converted, 2 up to date, 0 removed; 2 errors, 0 warnings\n";
  EXPECT_EQ(build(), missing);
  EXPECT_EQ(build(), missing);
  disk.add_file("parts/bern.inc", "<p>bern</p>\n");
  EXPECT_EQ(build(),
            "converted trips/bern.txt -> HTML/trips/bern.html\n"
            "3 pages: 1 converted, 2 up to date, 0 removed; 0 errors, 0 warnings\n");
  EXPECT_EQ(build(), "3 pages: 0 converted, 3 up to date, 0 removed; 0 errors, 0 warnings\n");
}

TEST(IncrementalSiteBuildCoarseClock, AChangeInTheTickOfTheBuildIsNotMissed) {
  testing::MemoryFileSystem disk;
  // With a clock step of 0, file times do not move between edits and builds.
  disk.clock_step = 0;
  make_site(disk);
  build_in(disk);
  disk.edit("trips/alps.txt", "<p>ALPS</p>\n");
  build_in(disk);
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "<p>ALPS</p>\n\n");
  disk.edit("HTML/index.html", "mine");
  disk.remove("index.txt");
  // trips/alps.txt is converted again although it was not edited after the second build, and the
  // hand-edited page of the removed index.txt is kept.
  EXPECT_EQ(build_in(disk),
            "converted trips/alps.txt -> HTML/trips/alps.html\n"
            "kept HTML/index.html: changed since it was written\n"
            "1 page: 1 converted, 0 up to date, 0 removed; 0 errors, 0 warnings\n");
}

TEST_F(IncrementalSiteBuild, ThePageOfAGoneSourceIsRemovedWithTheFoldersLeftEmpty) {
  struct Case {
    const char* name;
    std::function<void(testing::MemoryFileSystem&)> change;
    std::string report;
  };
  // Renaming, deleting and newly excluding a source all remove the page of that source.
  const Case cases[] = {
      {"renamed",
       [](auto& files) {
         files.remove("trips/alps.txt");
         files.add_file("trips/alpen.txt", "<p>alps</p>\n");
       },
       "converted trips/alpen.txt -> HTML/trips/alpen.html\n"
       "removed HTML/trips/alps.html\n"
       "2 pages: 1 converted, 1 up to date, 1 removed; 0 errors, 0 warnings\n"},
      {"deleted", [](auto& files) { files.remove("trips/alps.txt"); },
       "removed HTML/trips/alps.html\n"
       "1 page: 0 converted, 1 up to date, 1 removed; 0 errors, 0 warnings\n"},
      {"now excluded",
       [](auto& files) { files.edit("vuq2html.site", "exclude drafts\nexclude trips\n"); },
       "removed HTML/trips/alps.html\n"
       "1 page: 0 converted, 1 up to date, 1 removed; 0 errors, 0 warnings\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem site;
    make_site(site);
    build_in(site);
    c.change(site);
    EXPECT_EQ(build_in(site), c.report);
    EXPECT_EQ(site.find("HTML/trips/alps.html"), nullptr);
    EXPECT_EQ(site.kind_of_path("HTML/trips", false) == PathKind::missing,
              site.find("HTML/trips/alpen.html") == nullptr);
    // The output folder itself stays even when it holds nothing else.
    EXPECT_EQ(site.kind_of_path("HTML", false), PathKind::directory);
  }
}

TEST_F(IncrementalSiteBuild, AGonePageEditedByHandIsKeptAndToldOnce) {
  disk.edit("HTML/trips/alps.html", "<p>mine now</p>\n");
  disk.remove("trips/alps.txt");
  // The kept page no longer counts among the pages.
  EXPECT_EQ(build(),
            "kept HTML/trips/alps.html: changed since it was written\n"
            "1 page: 0 converted, 1 up to date, 0 removed; 0 errors, 0 warnings\n");
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "<p>mine now</p>\n");
  // It is reported only once: the next build says nothing of it.
  EXPECT_EQ(build(), "1 page: 0 converted, 1 up to date, 0 removed; 0 errors, 0 warnings\n");
}

// Only pages listed in the state are removed; a picture and a page written by hand stay.
TEST_F(IncrementalSiteBuild, AFileInTheOutputFolderThatNoBuildWroteIsNeverTouched) {
  disk.add_file("HTML/trips/photo.png", "png");
  disk.add_file("HTML/old.html", "by hand");
  disk.remove("trips/alps.txt");
  EXPECT_EQ(build(),
            "removed HTML/trips/alps.html\n"
            "1 page: 0 converted, 1 up to date, 1 removed; 0 errors, 0 warnings\n");
  EXPECT_EQ(disk.content("HTML/trips/photo.png"), "png");
  EXPECT_EQ(disk.content("HTML/old.html"), "by hand");
}

TEST_F(IncrementalSiteBuild, AStateThatDoesNotParseConvertsEverythingAndRemovesNothing) {
  // Each of these texts is one that the state does not parse from.
  for (const char* state : {"", "vuq2html-site state 1\nprogram\t1.0.0 1\n", "<html>\n"}) {
    SCOPED_TRACE(state);
    disk.add_file("HTML/.vuq2html-site.state", state);
    disk.add_file("HTML/gone.html", "a page of a source that is gone");
    // With no page taken as recorded, every page is converted and nothing is removed, and a fresh
    // state makes the next build up to date.
    EXPECT_EQ(build(),
              "converted index.txt -> HTML/index.html\n"
              "converted trips/alps.txt -> HTML/trips/alps.html\n"
              "2 pages: 2 converted, 0 up to date, 0 removed; 0 errors, 0 warnings\n");
    EXPECT_EQ(disk.content("HTML/gone.html"), "a page of a source that is gone");
    EXPECT_EQ(build(), kAllUpToDate);
  }
}

TEST_F(IncrementalSiteBuild, AStateThatNamesAFileOutsideTheOutputFolderRemovesNothingThere) {
  disk.add_file("notes/secret.html", "mine");
  // The real file's stamp and digest, so the false entries match what is on disk.
  const FileStamp stamp = *disk.stamp_of("notes/secret.html");
  BuildState state = *parse_state(disk.content("HTML/.vuq2html-site.state"));
  // One entry names a file outside HTML directly, the other reaches it through "..".
  state.pages.push_back({"gone.txt", "notes/secret.html", stamp, content_digest("mine"), {}});
  state.pages.push_back(
      {"gone/too.txt", "HTML/../notes/secret.html", stamp, content_digest("mine"), {}});
  disk.edit("HTML/.vuq2html-site.state", state_text(state));
  // Neither entry is removed or reported.
  EXPECT_EQ(build(), kAllUpToDate);
  EXPECT_EQ(disk.content("notes/secret.html"), "mine");
}

TEST_F(IncrementalSiteBuild, AStateOfAnotherProgramStillTellsWhichPagesItWrote) {
  disk.remove("trips/alps.txt");
  // The program changed, so index is converted again, yet the old state still names alps's page as
  // written by a build, so it is removed.
  EXPECT_EQ(build("2.0.0 1"),
            "converted index.txt -> HTML/index.html\n"
            "removed HTML/trips/alps.html\n"
            "1 page: 1 converted, 0 up to date, 1 removed; 0 errors, 0 warnings\n");
}

TEST_F(IncrementalSiteBuild, ASecondBuildWhileOneRunsSaysWhichAndChangesNothing) {
  disk.add_file("HTML/.vuq2html-site.lock", "7\n");
  disk.edit("trips/alps.txt", "<p>ALPS</p>\n");
  testing::MemorySink out;
  testing::MemorySink errors;
  const FilesNotToRead not_to_read;
  // The lock names process 7 and the check says 7 runs, so the build must stop before changing
  // anything.
  const RunningProgram running{41, [](std::uint64_t id) { return id == 7; }, "1.0.0 1"};
  EXPECT_EQ(build_site(disk, not_to_read, out, errors, running), SiteOutcome::could_not_run);
  EXPECT_EQ(out.text, "");
  EXPECT_EQ(errors.text,
            "vuq2html-site: another build of this site is running (process 7): "
            "HTML/.vuq2html-site.lock is its lock\n");
  EXPECT_EQ(disk.content("HTML/trips/alps.html"), "<p>alps</p>\n\n");
  EXPECT_EQ(disk.content("HTML/.vuq2html-site.lock"), "7\n");
}

// A build killed at any change of a file, then run again, gives the pages a clean build gives:
// what the killed build did not record is converted again, and nothing it did not write goes.
TEST(IncrementalSiteBuildKilled, AtAnyChangeTheNextBuildGivesTheSamePagesAsACleanOne) {
  // A rename, an import edit and a new source importing a page, all between the two builds.
  const auto change_site = [](testing::MemoryFileSystem& disk) {
    disk.remove("trips/alps.txt");
    disk.add_file("trips/alpen.txt", "<p>alps</p>\n");
    disk.edit("parts/head.inc", "<HEAD>\n");
    disk.add_file("z.txt", "VUQ_Import(HTML/index.html)\n");
  };
  testing::MemoryFileSystem clean;
  make_site(clean);
  change_site(clean);
  build_in(clean);
  const std::map<std::string, std::string> expected = pages_of(clean);
  // index, alpen and z give three pages.
  ASSERT_EQ(expected.size(), 3u);

  // changes_until_killed stops the build with Killed at that numbered change; the loop ends at the
  // first count that lets the build finish, so every point of the build is tried.
  for (int changes = 0;; ++changes) {
    SCOPED_TRACE(changes);
    testing::MemoryFileSystem disk;
    make_site(disk);
    build_in(disk);
    change_site(disk);
    disk.changes_until_killed = changes;
    bool killed = false;
    try {
      build_in(disk);
    } catch (const testing::MemoryFileSystem::Killed&) {
      killed = true;
    }
    disk.changes_until_killed.reset();
    // The build after the kill runs with no limit.
    build_in(disk);
    std::map<std::string, std::string> pages = pages_of(disk);
    // The temporary file of a page or state being written when the build was killed is left.
    for (auto page = pages.begin(); page != pages.end();) {
      // Names ending in .tmp are dropped, as the comment above says.
      page = page->first.size() > 4 && page->first.substr(page->first.size() - 4) == ".tmp"
                 ? pages.erase(page)
                 : std::next(page);
    }
    EXPECT_EQ(pages, expected);
    if (!killed) break;
  }
}

// The wrapper records each file name once, in the order first read, with its stamp, or with no
// stamp when the file is missing; take_reads hands over the list and empties it.
TEST(ReadRecordingFileSystem, RecordsEachFileReadOnceStampedAndAMissingOneAsMissing) {
  testing::MemoryFileSystem disk;
  const FileIdentity source = disk.add_file("a.txt", "a");
  ReadRecordingFileSystem reading(disk);
  reading.open_for_reading("a.txt");
  reading.open_for_reading("parts/none.inc");
  reading.open_for_reading("a.txt");
  const std::vector<ReadRecord> reads = reading.take_reads();
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].name, "a.txt");
  ASSERT_TRUE(reads[0].stamp);
  EXPECT_EQ(reads[0].stamp->identity, source);
  EXPECT_EQ(reads[0].stamp->size, 1u);
  EXPECT_EQ(reads[1].name, "parts/none.inc");
  EXPECT_FALSE(reads[1].stamp);
  EXPECT_TRUE(reading.take_reads().empty());
}

}  // namespace
}  // namespace vuq
