// The operating system's files through the program's file system: these tests, and the platform
// layer's own, are the only ones that touch real files.
#include "io/file_system.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "support/temp_dir.h"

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
    std::unique_ptr<WritableFile> file = files.open_for_writing("old.html");
    ASSERT_TRUE(file);
    EXPECT_EQ(testing::read_file("old.html"), "old content");
    EXPECT_EQ(file->info().size, 11u);
    EXPECT_TRUE(file->empty());
    EXPECT_TRUE(file->write("new\n"));
    EXPECT_TRUE(file->close());
  }
  EXPECT_EQ(testing::read_file("old.html"), testing::text_file("new\n"));
  EXPECT_TRUE(files.open_for_writing("fresh.html"));
  EXPECT_TRUE(std::filesystem::exists("fresh.html"));
  EXPECT_FALSE(files.open_for_writing("no/such/folder/x.html"));
}

TEST_F(SystemFiles, ReadsBackWhatWasWrittenAsText) {
  {
    std::unique_ptr<WritableFile> file = files.open_for_writing("lines.txt");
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
  EXPECT_EQ(files.open_for_writing("HTML/page.html")->info().identity, page);
#ifndef _WIN32
  std::filesystem::create_symlink("HTML/page.html", "link.html");
  EXPECT_EQ(read("link.html")->info().identity, page);
#endif
}

#ifndef _WIN32
TEST_F(SystemFiles, DevicesAreNotRegularAndNeedNoEmptying) {
  std::unique_ptr<WritableFile> null_device = files.open_for_writing("/dev/null");
  ASSERT_TRUE(null_device);
  EXPECT_FALSE(null_device->info().is_regular);
  EXPECT_TRUE(null_device->empty());
}
#endif

TEST_F(SystemFiles, MakesADirectoryBelowTheWorkingDirectory) {
  files.make_directory("HTML");
  EXPECT_TRUE(std::filesystem::is_directory("HTML"));
  files.make_directory("HTML");  // already there: nothing to report
  EXPECT_TRUE(std::filesystem::is_directory("HTML"));
}

}  // namespace
}  // namespace vuq
