// The operating system's own calls. These tests, and those of the io layer, are the only ones that
// touch real files and descriptors.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#endif

namespace vuq {
namespace {

TEST(PathKind, TellsFilesFoldersAndLinksWithoutOpeningThem) {
  testing::TempWorkingDir here;
  testing::write_file("page.txt", "x");
  std::filesystem::create_directory("HTML");
  struct Case {
    const char* name;
    bool follow_link;
    PathKind expected;
  };
  std::vector<Case> cases = {
      {"page.txt", false, PathKind::file},     {"HTML", false, PathKind::directory},
      {"HTML/", true, PathKind::directory},    {"missing.txt", false, PathKind::missing},
      {"page.txt/x", true, PathKind::missing},
  };
#ifndef _WIN32
  std::filesystem::create_symlink("page.txt", "link.txt");
  std::filesystem::create_symlink("nowhere.txt", "dangling.txt");
  ::mkfifo("pipe", 0600);
  cases.push_back({"link.txt", false, PathKind::link});
  cases.push_back({"link.txt", true, PathKind::file});
  cases.push_back({"dangling.txt", false, PathKind::link});
  cases.push_back({"dangling.txt", true, PathKind::missing});
  cases.push_back({"pipe", false, PathKind::other});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.follow_link ? " followed" : ""));
    EXPECT_EQ(platform::path_kind(c.name, c.follow_link), c.expected);
  }
}

TEST(ListFolder, ListsNamesAsTheDiskSpellsThem) {
  testing::TempWorkingDir here;
  std::filesystem::create_directories("Parts/Sub");
  testing::write_file("Parts/Head.inc", "");
  std::vector<std::string> names;
  const auto add = [&](std::string_view name) { names.emplace_back(name); };
  ASSERT_TRUE(platform::list_folder("Parts", add));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Head.inc", "Sub"}));
  EXPECT_FALSE(platform::list_folder("missing", add));
  EXPECT_FALSE(platform::list_folder("Parts/Head.inc", add));
}

#ifndef _WIN32
TEST(WriteAll, FailsOnAFullDevice) {
  const platform::Descriptor full = platform::open_for_writing("/dev/full").descriptor;
  ASSERT_NE(full, platform::kNoDescriptor);
  EXPECT_FALSE(platform::write_all(full, "x\n"));
  EXPECT_TRUE(platform::close_descriptor(full));
}

TEST(WriteAll, WaitsForANonBlockingPipeInsteadOfDroppingBytes) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  const std::string block(1 << 20, 'x');  // far more than a pipe holds
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<std::size_t>(count));
    }
  });
  EXPECT_TRUE(platform::write_all(ends[1], block));
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(received, block);
}

TEST(FileFacts, ATerminalIsToldApartFromOtherDevices) {
  const int primary = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(primary, 0);
  ASSERT_EQ(::grantpt(primary), 0);
  ASSERT_EQ(::unlockpt(primary), 0);
  const platform::Descriptor terminal = platform::open_for_reading(::ptsname(primary));
  const platform::Descriptor null_device = platform::open_for_reading("/dev/null");
  ASSERT_NE(terminal, platform::kNoDescriptor);
  ASSERT_NE(null_device, platform::kNoDescriptor);
  EXPECT_TRUE(platform::file_facts(terminal)->is_terminal);
  EXPECT_FALSE(platform::file_facts(null_device)->is_terminal);
  platform::close_descriptor(terminal);
  platform::close_descriptor(null_device);
  ::close(primary);
}

// In a child process, since the test changes the process's own standard descriptors.
TEST(PrepareProcess, ReopensClosedStandardDescriptorsOnTheNullDevice) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(1);
    ::close(2);
    const platform::ReopenedStandardFiles reopened_files = platform::prepare_process();
    // A file opened now must not become the console.
    const int opened = ::open("/dev/zero", O_RDONLY);
    const bool reopened = ::fcntl(1, F_GETFD) != -1 && ::fcntl(2, F_GETFD) != -1;
    const bool told = !reopened_files.input && reopened_files.output && reopened_files.error;
    ::_exit(reopened && told && opened > 2 && platform::write_all(1, "x") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

}  // namespace
}  // namespace vuq
