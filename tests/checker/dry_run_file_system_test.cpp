/*
 * Tests a dry-run file system that answers opens, folder checks and reads as an in-memory disk
 * would, while writes land in one MemoryPage and nothing is made on the disk. Folders made through
 * the dry run are remembered by it alone, so later opens below them succeed while the disk's own
 * list of made folders stays empty. Each read is logged as a record that later checks fetch with
 * reads().back(). The first test covers MemoryPage's offset-to-line lookup and its size limit.
 */
#include "checker/dry_run_file_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

TEST(MemoryPage, FindsTheLineOfAnOffsetAndStopsAtItsLimit) {
  MemoryPage page;
  ASSERT_TRUE(page.add_line("<p>\n"));
  ASSERT_TRUE(page.add_line("</p>\n"));
  EXPECT_EQ(page.line_at(0), 0U);
  EXPECT_EQ(page.line_at(3), 0U);
  EXPECT_EQ(page.line_at(4), 1U);
  EXPECT_EQ(page.line_start(1), 4U);
  EXPECT_FALSE(page.add_line(std::string(MemoryPage::kLimit, 'x')));
  EXPECT_TRUE(page.too_large());
  EXPECT_EQ(page.line_count(), 2U);
}

// dry_run holds references to disk and page, so both are declared above it: members are built in
// declaration order.
class DryRun : public ::testing::Test {
 protected:
  WritableOpening open(const std::string& name) { return dry_run.open_for_writing(name); }

  testing::MemoryFileSystem disk;
  MemoryPage page;
  DryRunFileSystem dry_run{disk, page};
};

TEST_F(DryRun, OpensAPageAsTheDiskWouldWithoutMakingAnything) {
  disk.require_directory("HTML");
  EXPECT_EQ(open("HTML//a.html").failure, WriteFailure::other);  // no HTML/ yet
  // The folder is only noted by the dry run: the disk's made_directories stays empty, yet the next
  // open below HTML/ succeeds.
  dry_run.make_directory("HTML");
  EXPECT_TRUE(disk.made_directories.empty());
  WritableOpening opening = open("HTML//a.html");
  ASSERT_TRUE(opening.file);
  EXPECT_TRUE(opening.file->truncate());
  EXPECT_TRUE(opening.file->write("<p>\n"));
  // The written bytes reach the page alone, so the disk still has no such file.
  EXPECT_EQ(page.text(), "<p>\n");
  EXPECT_EQ(disk.find("HTML//a.html"), nullptr);
  // A folder below HTML/ that is not there is not made by making HTML/.
  EXPECT_EQ(open("HTML//trips/a.html").failure, WriteFailure::other);
}

// The system makes no folder where a link stands, even one that leads nowhere.
TEST_F(DryRun, MakesNoFolderWhereALinkLeadsNowhere) {
  // A link that leads nowhere reads as missing, and the dry run does not take make_directory on it
  // as having made a folder there.
  disk.refuse_writing["HTML"] = WriteFailure::link;
  ASSERT_EQ(disk.kind_of_path("HTML", true), PathKind::missing);
  dry_run.make_directory("HTML");
  EXPECT_EQ(dry_run.kind_of_path("HTML", true), PathKind::missing);
  EXPECT_EQ(open("HTML//a.html").failure, WriteFailure::other);
}

// Each failure matches what the disk holds at that name: a link gives link, a device gives
// not_a_file, and a folder gives other. An existing file opens with its disk identity and keeps
// its content.
TEST_F(DryRun, RefusesWhatTheConverterRefusesAndKnowsAnExistingPage) {
  disk.add_directory("HTML");
  disk.refuse_writing["HTML//link.html"] = WriteFailure::link;
  disk.add_device("HTML//pipe.html");
  disk.add_directory("HTML//folder.html");
  const FileIdentity existing = disk.add_file("HTML//old.html", "old");
  EXPECT_EQ(open("HTML//link.html").failure, WriteFailure::link);
  EXPECT_EQ(open("HTML//pipe.html").failure, WriteFailure::not_a_file);
  EXPECT_EQ(open("HTML//folder.html").failure, WriteFailure::other);
  WritableOpening old = open("HTML//old.html");
  ASSERT_TRUE(old.file);
  EXPECT_EQ(old.file->info().identity, existing);
  EXPECT_EQ(disk.content("HTML//old.html"), "old");
  // Two pages still to be made are two files.
  WritableOpening first = open("HTML//new1.html");
  WritableOpening second = open("HTML//new2.html");
  // Distinct identities are what lets two pages that do not exist yet be told apart.
  EXPECT_NE(first.file->info().identity, second.file->info().identity);
}

// open_below joins the root and the relative path. A folder on the way that leads outside gives
// outside, and a missing one gives other.
TEST_F(DryRun, APageBelowTheRootIsRefusedWhereItsFolderLeadsOutside) {
  disk.add_directory("HTML");
  disk.add_directory("HTML/docs");
  disk.add_directory("HTML/away");
  disk.folders_outside.insert("HTML/away");
  EXPECT_TRUE(dry_run.open_below("HTML", "top.html").file);
  EXPECT_TRUE(dry_run.open_below("HTML", "docs/page.html").file);
  EXPECT_EQ(dry_run.open_below("HTML", "away/page.html").failure, WriteFailure::outside);
  EXPECT_EQ(dry_run.open_below("HTML", "missing/page.html").failure, WriteFailure::other);
}

TEST_F(DryRun, NotesWhatShowsAFileIsUtf16) {
  struct Case {
    const char* name;
    std::string content;
    bool byte_order_mark;
    std::size_t nul_line;
  };
  const std::vector<Case> cases = {
      {"little-endian.txt", std::string("\xFF\xFE<\0p\0", 6), true, 1},
      {"big-endian.txt", std::string("\xFE\xFF\0<\0p", 6), true, 1},
      {"nul.inc", std::string("one\ntwo\nth\0ree\n", 15), false, 3},
      {"plain.txt", "one\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    disk.add_file(c.name, c.content);
    std::unique_ptr<ReadableFile> file = dry_run.open_for_reading(c.name);
    ASSERT_TRUE(file);
    char buffer[4];
    // The file is read to the end in 4-byte pieces before its record is checked, so the NUL in
    // nul.inc is seen partway through a piece.
    while (file->read(buffer, sizeof buffer) > 0) {
    }
    const ReadRecord& record = dry_run.reads().back();
    EXPECT_EQ(record.name, c.name);
    EXPECT_EQ(record.byte_order_mark, c.byte_order_mark);
    EXPECT_EQ(record.nul_line, c.nul_line);
  }
}

// A device's bytes, or those of a file of /proc, are never taken: reading may change what others
// get from it. A terminal is left to the conversion, which reads it only as standard input.
TEST_F(DryRun, AFileWhoseReadingHasEffectsOpensButReadsAsEmpty) {
  // A device or kernel file reads as empty and its record says why. A terminal also reads as empty
  // but is not marked withheld, and a plain file gives its bytes.
  struct Case {
    const char* name;
    Withheld withheld;
    std::string read;
  };
  disk.add_device("kmsg", "kernel message\n");
  disk.add_kernel_file("status", "Name: vuq\n");
  disk.add_terminal("tty");
  disk.add_file("plain.inc", "<p>\n");
  const std::vector<Case> cases = {
      {"kmsg", Withheld::device, ""},
      {"status", Withheld::kernel_file, ""},
      {"tty", Withheld::no, ""},
      {"plain.inc", Withheld::no, "<p>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ReadableFile> file = dry_run.open_for_reading(c.name);
    ASSERT_TRUE(file);
    std::string read;
    char buffer[64];
    // Bytes are appended until read returns zero or less.
    for (std::ptrdiff_t count; (count = file->read(buffer, sizeof buffer)) > 0;) {
      read.append(buffer, static_cast<std::size_t>(count));
    }
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(dry_run.reads().back().withheld, c.withheld);
    // What the file is still shows, so the conversion can tell the console.
    EXPECT_EQ(file->info().identity, disk.find(c.name)->identity);
  }
}

}  // namespace
}  // namespace vuq
