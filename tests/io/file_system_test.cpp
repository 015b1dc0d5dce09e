// The operating system's files through the program's file system: these tests, and the platform
// layer's own, are the only ones that touch real files.
#include "io/file_system.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

namespace vuq {
namespace {

class SystemFiles : public ::testing::Test {
 protected:
  std::unique_ptr<ReadableFile> read(const std::string& name) {
    return files.open_for_reading(name);
  }

  testing::TempWorkingDir dir;
  SystemFileSystem files;
};

TEST_F(SystemFiles, OpensForReadingOnlyFilesThatExistAndAreNoDirectory) {
  std::filesystem::create_directory("folder");
  testing::write_file("page.txt", "x");
  testing::write_file("a", "must not be opened for a\\0b");
  EXPECT_TRUE(read("page.txt"));
  EXPECT_FALSE(read("folder"));
  EXPECT_FALSE(read("missing.txt"));
  EXPECT_FALSE(read(""));
  EXPECT_FALSE(read(std::string("a\0b", 3)));
}

TEST_F(SystemFiles, OpeningForWritingCreatesButEmptiesOnlyWhenAsked) {
  testing::write_file("old.html", "old content");
  {
    std::unique_ptr<WritableFile> file = files.open_for_writing("old.html").file;
    ASSERT_TRUE(file);
    EXPECT_EQ(testing::read_file("old.html"), "old content");
    EXPECT_EQ(file->info().size, 11u);
    EXPECT_TRUE(file->truncate());
    EXPECT_TRUE(file->write("new\n"));
    EXPECT_TRUE(file->close());
  }
  EXPECT_EQ(testing::read_file("old.html"), testing::text_file("new\n"));
  EXPECT_TRUE(files.open_for_writing("fresh.html").file);
  EXPECT_TRUE(std::filesystem::exists("fresh.html"));
  EXPECT_FALSE(files.open_for_writing("no/such/folder/x.html").file);
}

TEST_F(SystemFiles, ReadsBackWhatWasWrittenAsText) {
  {
    std::unique_ptr<WritableFile> file = files.open_for_writing("lines.txt").file;
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->write("one\n"));
    ASSERT_TRUE(file->write("two\n"));
  }
  std::unique_ptr<ReadableFile> file = read("lines.txt");
  ASSERT_TRUE(file);
  char buffer[64];
  const std::ptrdiff_t count = file->read(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count)), "one\ntwo\n");
  EXPECT_EQ(file->read(buffer, sizeof buffer), 0);
}

TEST_F(SystemFiles, IdentityIsTheFileHoweverItIsNamed) {
  std::filesystem::create_directory("HTML");
  testing::write_file("HTML/page.html", "x");
  testing::write_file("other.html", "x");
  const FileIdentity page = read("HTML/page.html")->info().identity;
  for (const char* name : {"HTML//page.html", "./HTML/page.html", "HTML/../HTML/page.html"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(read(name)->info().identity, page);
  }
  EXPECT_NE(read("other.html")->info().identity, page);
  EXPECT_TRUE(read("other.html")->info().is_regular);
  EXPECT_EQ(files.open_for_writing("HTML/page.html").file->info().identity, page);
#ifndef _WIN32
  std::filesystem::create_symlink("HTML/page.html", "link.html");
  EXPECT_EQ(read("link.html")->info().identity, page);
#endif
}

#ifndef _WIN32
TEST_F(SystemFiles, DevicesAreNotRegularAndNeedNoEmptying) {
  std::unique_ptr<WritableFile> null_device = files.open_for_writing("/dev/null").file;
  ASSERT_TRUE(null_device);
  EXPECT_FALSE(null_device->info().is_regular);
  EXPECT_TRUE(null_device->truncate());
}
#endif

TEST_F(SystemFiles, AFolderBelowTheRootLeadsOutsideOnlyThroughALinkToElsewhere) {
  std::filesystem::create_directories("HTML/docs/deeper");
  EXPECT_EQ(files.placement_of("HTML", "HTML"), Placement::inside);
  EXPECT_EQ(files.placement_of("HTML/docs", "HTML"), Placement::inside);
  EXPECT_EQ(files.placement_of("HTML//docs/./deeper", "HTML"), Placement::inside);
  EXPECT_EQ(files.placement_of("HTML/missing", "HTML"), Placement::missing);
  // A name that cannot be placed beneath the root counts as outside: one not spelled below it,
  // and one that the system would cut short at its NUL byte.
  EXPECT_EQ(files.placement_of("HTMLx/docs", "HTML"), Placement::outside);
  EXPECT_EQ(files.placement_of("/HTML/docs", "."), Placement::outside);
  EXPECT_EQ(files.placement_of(std::string("HTML/docs\0x", 11), "HTML"), Placement::outside);
#ifndef _WIN32
  std::filesystem::create_directories("elsewhere/docs");
  std::filesystem::create_directory_symlink("../elsewhere", "HTML/away");
  std::filesystem::create_directory_symlink("docs", "HTML/inside");
  // A folder whose name begins as the root's does.
  std::filesystem::create_directory_symlink("../HTMLx", "HTML/sibling");
  std::filesystem::create_directory("HTMLx");
  EXPECT_EQ(files.placement_of("HTML/away", "HTML"), Placement::outside);
  EXPECT_EQ(files.placement_of("HTML/away/docs", "HTML"), Placement::outside);
  EXPECT_EQ(files.placement_of("HTML/sibling", "HTML"), Placement::outside);
  EXPECT_NE(files.placement_of("HTML/inside", "HTML"), Placement::outside);
  // A link that leads round in a circle cannot be placed, so it counts as outside.
  std::filesystem::create_directory_symlink("circle", "HTML/circle");
  EXPECT_EQ(files.placement_of("HTML/circle", "HTML"), Placement::outside);
  // The output directory itself may be a link: what lies below its target is inside.
  std::filesystem::create_directory_symlink("elsewhere", "public");
  EXPECT_NE(files.placement_of("public/docs", "public"), Placement::outside);
#endif
}

#ifndef _WIN32
// A site from elsewhere may bring links and pipes where its pages go.
TEST_F(SystemFiles, RefusesToWriteThroughALinkOrIntoAPipeWithoutWaiting) {
  std::filesystem::create_directory("outside");
  testing::write_file("outside/victim", "precious\n");
  std::filesystem::create_symlink("outside/victim", "link.html");
  std::filesystem::create_symlink("outside/nothing-yet", "dangling.html");
  ASSERT_EQ(::mkfifo("pipe.html", 0666), 0);
  struct Case {
    const char* name;
    WriteFailure failure;
  };
  const Case cases[] = {
      {"link.html", WriteFailure::link},
      {"dangling.html", WriteFailure::link},
      {"pipe.html", WriteFailure::not_a_file},
      {"missing/page.html", WriteFailure::other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WritableOpening opening = files.open_for_writing(c.name);
    EXPECT_FALSE(opening.file);
    EXPECT_EQ(opening.failure, c.failure);
  }
  EXPECT_EQ(testing::read_file("outside/victim"), "precious\n");
  EXPECT_FALSE(std::filesystem::exists("outside/nothing-yet"));
  // A pipe that someone reads opens, and shows that it is no regular file.
  const int reader = ::open("pipe.html", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const WritableOpening opening = files.open_for_writing("pipe.html");
  ASSERT_TRUE(opening.file);
  EXPECT_FALSE(opening.file->info().is_regular);
  ::close(reader);
}
#endif

#ifndef _WIN32
TEST_F(SystemFiles, APipeThatNoOneWritesOpensAtOnceAndReadsAsEmpty) {
  ASSERT_EQ(::mkfifo("pipe.inc", 0666), 0);
  std::unique_ptr<ReadableFile> pipe = read("pipe.inc");
  ASSERT_TRUE(pipe);
  char buffer[16];
  EXPECT_EQ(pipe->read(buffer, sizeof buffer), 0);
}

// A program that writes to the pipe only later, as a generator behind "<(...)" may.
TEST_F(SystemFiles, AReadOfAPipeWaitsForItsWriter) {
  ASSERT_EQ(::mkfifo("pipe.inc", 0666), 0);
  std::unique_ptr<ReadableFile> pipe = read("pipe.inc");
  ASSERT_TRUE(pipe);
  const int writer = ::open("pipe.inc", O_WRONLY);
  ASSERT_GE(writer, 0);
  ssize_t written = 0;
  std::thread late([writer, &written] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    written = ::write(writer, "late\n", 5);
    ::close(writer);
  });
  char buffer[16];
  EXPECT_EQ(pipe->read(buffer, sizeof buffer), 5);
  late.join();
  EXPECT_EQ(written, 5);
}
#endif

TEST_F(SystemFiles, OpensAPageBelowTheRootOnceTheRootIsThere) {
  EXPECT_EQ(files.open_below("HTML", "page.html").failure, WriteFailure::other);
  files.make_directory("HTML");
  std::filesystem::create_directory("HTML/docs");
  EXPECT_TRUE(files.open_below("HTML", "page.html").file);
  EXPECT_TRUE(files.open_below("HTML", "docs//./page.html").file);
  EXPECT_EQ(files.open_below("HTML", "missing/page.html").failure, WriteFailure::other);
  EXPECT_TRUE(std::filesystem::is_regular_file("HTML/page.html"));
  EXPECT_TRUE(std::filesystem::is_regular_file("HTML/docs/page.html"));
}

// A site folder deeper than the longest path the system resolves in one call (PATH_MAX, or
// MAX_PATH on Windows): where the site lies has no say in where its pages may go.
TEST_F(SystemFiles, ASiteFolderOfAnyDepthPlacesItsPages) {
#ifdef _WIN32
  constexpr std::size_t kSiteDepth = 400;
#else
  constexpr std::size_t kSiteDepth = 5000;
#endif
  const std::string level(50, 'd');
  std::vector<std::string> entered;
  std::size_t depth = std::filesystem::current_path().string().size();
  // Made one level at a time from the level above: a name this long is not taken whole.
  while (depth <= kSiteDepth) {
    std::filesystem::create_directory(level);
    std::filesystem::current_path(level);
    entered.push_back(level);
    depth += level.size() + 1;
  }
  std::filesystem::create_directories("HTML/docs");
  testing::write_file("part.inc", "x");
  std::vector<std::string> made = {"HTML/docs/page.html", "part.inc"};
  {
    // Its own, so that the folder it holds is let go before the tree is taken down.
    SystemFileSystem site;
    EXPECT_TRUE(site.open_below("HTML", "docs/page.html").file);
    EXPECT_TRUE(read("HTML/docs/page.html"));
    EXPECT_NE(site.placement_of("HTML/docs", "HTML"), Placement::outside);
    EXPECT_NE(site.placement_of("part.inc", "."), Placement::outside);
#ifndef _WIN32
    std::filesystem::create_directory_symlink("docs", "HTML/inside");
    EXPECT_TRUE(site.open_below("HTML", "inside/other.html").file);
    EXPECT_TRUE(read("HTML/docs/other.html"));
    EXPECT_NE(site.placement_of("HTML/inside", "HTML"), Placement::outside);
    made.insert(made.end(), {"HTML/docs/other.html", "HTML/inside"});
#endif
  }
  // Taken down name by name the way it was made: the tree is too deep to be removed whole.
  made.insert(made.end(), {"HTML/docs", "HTML"});
  for (const std::string& name : made) std::filesystem::remove(name);
  while (!entered.empty()) {
    std::filesystem::current_path("..");
    std::filesystem::remove(entered.back());
    entered.pop_back();
  }
}

#ifndef _WIN32
// Links are made here by the test itself; the site may hold them on any system.
TEST_F(SystemFiles, AFolderSwappedForALinkBetweenTwoPagesLeadsTheSecondNowhere) {
  std::filesystem::create_directories("HTML/trips");
  std::filesystem::create_directory("victim");
  testing::write_file("victim/c.html", "precious\n");
  EXPECT_TRUE(files.open_below("HTML", "trips/a.html").file);
  EXPECT_NE(files.placement_of("HTML/trips", "HTML"), Placement::outside);
  std::filesystem::rename("HTML/trips", "HTML/trips-was");
  std::filesystem::create_directory_symlink("../victim", "HTML/trips");
  EXPECT_EQ(files.placement_of("HTML/trips", "HTML"), Placement::outside);
  EXPECT_EQ(files.open_below("HTML", "trips/c.html").failure, WriteFailure::outside);
  EXPECT_EQ(testing::read_file("victim/c.html"), "precious\n");
}

TEST_F(SystemFiles, TheRootIsResolvedOnceWhenItIsFirstUsed) {
  std::filesystem::create_directories("first");
  std::filesystem::create_directories("second");
  std::filesystem::create_directory_symlink("first", "public");
  EXPECT_TRUE(files.open_below("public", "a.html").file);
  std::filesystem::remove("public");
  std::filesystem::create_directory_symlink("second", "public");
  EXPECT_TRUE(files.open_below("public", "b.html").file);
  EXPECT_TRUE(std::filesystem::is_regular_file("first/b.html"));
  EXPECT_FALSE(std::filesystem::exists("second/b.html"));
}
#endif

TEST_F(SystemFiles, MakesADirectoryBelowTheWorkingDirectory) {
  files.make_directory("HTML");
  EXPECT_TRUE(std::filesystem::is_directory("HTML"));
  files.make_directory("HTML");  // already there: nothing to report
  EXPECT_TRUE(std::filesystem::is_directory("HTML"));
}

// A starter site's pictures reach the disk unchanged, and no file of the user's is written over.
TEST_F(SystemFiles, CreatesOnlyANewFileAndWritesItsBytesUnchanged) {
  const std::string bytes("line\nend\r\n\x89PNG\0", 15);
  {
    std::unique_ptr<WritableFile> file = files.create_new_file("new.png");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write(bytes));
    EXPECT_TRUE(file->close());
  }
  EXPECT_EQ(testing::read_file("new.png"), bytes);
  testing::write_file("old.txt", "old");
  EXPECT_FALSE(files.create_new_file("old.txt"));
  EXPECT_EQ(testing::read_file("old.txt"), "old");
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(files.create_new_file("folder"));
  EXPECT_FALSE(files.create_new_file("missing/new.txt"));
  EXPECT_FALSE(files.create_new_file(std::string("a\0b", 3)));
#ifndef _WIN32
  std::filesystem::create_symlink("target.txt", "link.txt");
  EXPECT_FALSE(files.create_new_file("link.txt"));
  EXPECT_FALSE(std::filesystem::exists("target.txt"));
#endif
}

}  // namespace
}  // namespace vuq
