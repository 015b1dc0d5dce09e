/*
 * Tests BuildLock on an in-memory file system: the lock in HTML holds the process id and a
 * newline, is written under a temporary name carrying that id, and is removed on release. The
 * process helper fakes which other ids are running, so a stale lock can be told apart from a live
 * one.
 */
#include "site/build_lock.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

constexpr const char* kLock = "HTML/.vuq2html-site.lock";

// The predicate answers true only for running_other, so passing 0 means no other listed process
// runs.
RunningProgram process(std::uint64_t id, std::uint64_t running_other) {
  return {id, [running_other](std::uint64_t other) { return other == running_other; }, "p"};
}

TEST(BuildLock, IsMadeWithTheProcessIdAndRemovedAtTheEnd) {
  testing::MemoryFileSystem disk;
  disk.add_directory("HTML");
  BuildLock lock(disk, process(41, 0));
  EXPECT_TRUE(lock.taken());
  EXPECT_EQ(disk.content(kLock), "41\n");
  lock.release();
  EXPECT_EQ(disk.find(kLock), nullptr);
  EXPECT_EQ(disk.find("HTML/.vuq2html-site.lock.41.tmp"), nullptr);
}

TEST(BuildLock, ALockThatCannotBeWrittenIsNotTakenAndSaysSo) {
  testing::MemoryFileSystem disk;
  disk.add_directory("HTML");
  // Gives the temporary lock file room for one byte, too little for the id and newline.
  disk.room["HTML/.vuq2html-site.lock.41.tmp"] = 1;
  const BuildLock lock(disk, process(41, 0));
  EXPECT_FALSE(lock.taken());
  EXPECT_EQ(lock.refusal(), "HTML/.vuq2html-site.lock could not be written; nothing is converted");
  // A failed write removes its temporary file and leaves no lock.
  EXPECT_EQ(disk.find("HTML/.vuq2html-site.lock.41.tmp"), nullptr);
  EXPECT_EQ(disk.find("HTML/.vuq2html-site.lock"), nullptr);
}

// A lock whose id names a running process is kept; one whose process is gone is taken over; a lock
// whose content is empty, not a number or missing its final newline is refused with advice to
// remove it.
TEST(BuildLock, ALockOfARunningBuildIsNotTakenAndALockOfADeadOneIs) {
  struct Case {
    const char* name;
    std::string lock;
    std::uint64_t running;
    bool taken;
    std::string refusal;
  };
  const Case cases[] = {
      {"held by a running build", "7\n", 7, false,
       "another build of this site is running (process 7): HTML/.vuq2html-site.lock is its lock"},
      {"left by a build that was killed", "7\n", 8, true, ""},
      {"empty", "", 7, false,
       "HTML/.vuq2html-site.lock says another build of this site is running; remove it if none "
       "is"},
      {"holding no number", "seven\n", 7, false,
       "HTML/.vuq2html-site.lock says another build of this site is running; remove it if none "
       "is"},
      {"an id cut short", "7", 8, false,
       "HTML/.vuq2html-site.lock says another build of this site is running; remove it if none "
       "is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryFileSystem disk;
    disk.add_directory("HTML");
    disk.add_file(kLock, c.lock);
    BuildLock lock(disk, process(41, c.running));
    EXPECT_EQ(lock.taken(), c.taken);
    if (!c.taken) {
      EXPECT_EQ(lock.refusal(), c.refusal);
    }
    // A refused lock is left byte for byte; a taken one now holds this process's id.
    EXPECT_EQ(disk.content(kLock), c.taken ? "41\n" : c.lock);
    lock.release();
    // Release removes the lock only when this process took it.
    EXPECT_EQ(disk.find(kLock) == nullptr, c.taken);
  }
}

}  // namespace
}  // namespace vuq
