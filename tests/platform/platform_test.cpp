// The operating system's own calls. These tests, and those of the io layer, are the only ones that
// touch real files and descriptors.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#endif

namespace vuq {
namespace {

// Each row names a path, says whether a link at its last step is followed, and gives the kind
// expected; the file and folder are made first so that only the missing rows name nothing.
TEST(PathKind, TellsFilesFoldersAndLinksWithoutOpeningThem) {
  testing::TempWorkingDir here;
  testing::write_file("page.txt", "x");
  std::filesystem::create_directory("HTML");
  struct Case {
    const char* name;
    bool follow_link;
    PathKind expected;
  };
  // A file used as a folder, as in page.txt/x, is reported as missing rather than as an error; the
  // trailing slash on HTML/ still gives a directory.
  std::vector<Case> cases = {
      {"page.txt", false, PathKind::file},     {"HTML", false, PathKind::directory},
      {"HTML/", true, PathKind::directory},    {"missing.txt", false, PathKind::missing},
      {"page.txt/x", true, PathKind::missing},
  };
#ifndef _WIN32
  // The follow flag is what separates a link from its target: unfollowed, both links are a link;
  // followed, link.txt gives page.txt's kind and the dangling one gives missing.
  std::filesystem::create_symlink("page.txt", "link.txt");
  std::filesystem::create_symlink("nowhere.txt", "dangling.txt");
  ::mkfifo("pipe", 0600);
  cases.push_back({"link.txt", false, PathKind::link});
  cases.push_back({"link.txt", true, PathKind::file});
  cases.push_back({"dangling.txt", false, PathKind::link});
  cases.push_back({"dangling.txt", true, PathKind::missing});
  // A named pipe is neither file, folder nor link, so it falls to other.
  cases.push_back({"pipe", false, PathKind::other});
#endif
  for (const Case& c : cases) {
    // The suffix keeps the two rows for the same link apart in a failure message.
    SCOPED_TRACE(std::string(c.name) + (c.follow_link ? " followed" : ""));
    EXPECT_EQ(platform::path_kind(c.name, c.follow_link), c.expected);
  }
}

#ifndef _WIN32
// A socket bound to the name, as a server leaves one; closed when the test ends.
class BoundSocket {
 public:
  // The socket is created in the initializer, so bind runs on it in the body; the address is
  // zeroed first and at most size minus one bytes of the name are copied, so the path always ends
  // in a NUL.
  explicit BoundSocket(const std::string& name) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    // Only bind's result is kept, so a test can assert the name is really taken before counting on
    // a socket being there.
    bound_ = ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  // Closes the descriptor whether or not binding worked.
  ~BoundSocket() { ::close(socket_); }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  bool bound() const { return bound_; }

 private:
  int socket_;
  bool bound_ = false;
};
#endif

// Each row names a path and the reason why_not_readable gives; none means it can be read.
TEST(WhyNotReadable, SaysWhatStandsAtTheName) {
  testing::TempWorkingDir here;
  testing::write_file("page.txt", "x");
  std::filesystem::create_directory("parts");
  struct Case {
    const char* name;
    ReadFailure expected;
  };
  std::vector<Case> cases = {
      {"page.txt", ReadFailure::none},
      {"parts", ReadFailure::directory},
      {"missing.inc", ReadFailure::missing},
      {"gone/head.inc", ReadFailure::missing},
      {"page.txt/head.inc", ReadFailure::missing},
  };
#ifndef _WIN32
  // Links that reach nothing, that point at each other, and that lead to a folder, each reported
  // by its own reason.
  std::filesystem::create_symlink("nowhere.inc", "dangling.inc");
  std::filesystem::create_symlink("loop2.inc", "loop1.inc");
  std::filesystem::create_symlink("loop1.inc", "loop2.inc");
  std::filesystem::create_symlink("parts", "to-parts");
  ::mkfifo("fifo", 0600);
  // The socket must be bound, or the sock row would test a missing name instead.
  const BoundSocket socket("sock");
  ASSERT_TRUE(socket.bound());
  cases.push_back({"dangling.inc", ReadFailure::link_nowhere});
  cases.push_back({"loop1.inc", ReadFailure::link_loop});
  // A loop met in a middle step is reported as a loop too, not as missing.
  cases.push_back({"loop1.inc/head.inc", ReadFailure::link_loop});
  // A link is followed to what it leads to, so a link to a folder reports directory.
  cases.push_back({"to-parts", ReadFailure::directory});
  cases.push_back({"fifo", ReadFailure::pipe});
  cases.push_back({"sock", ReadFailure::socket});
  // Root may read whatever the permissions say.
  if (::geteuid() != 0) {
    // A file with no permission bits, and a folder with none that blocks reaching the readable
    // file inside it.
    testing::write_file("secret.inc", "x");
    ::chmod("secret.inc", 0);
    std::filesystem::create_directory("locked");
    testing::write_file("locked/head.inc", "x");
    ::chmod("locked", 0);
    cases.push_back({"secret.inc", ReadFailure::no_permission});
    cases.push_back({"locked/head.inc", ReadFailure::no_permission});
  }
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::why_not_readable(c.name), c.expected);
  }
#ifndef _WIN32
  ::chmod("locked", 0700);  // so that the folder can be removed
#endif
}

// Names come back through the callback in no promised order, so they are sorted before the check;
// their case is kept as written on disk.
TEST(ListFolder, ListsNamesAsTheDiskSpellsThem) {
  testing::TempWorkingDir here;
  std::filesystem::create_directories("Parts/Sub");
  testing::write_file("Parts/Head.inc", "");
  std::vector<std::string> names;
  // Each name arrives as a string_view and is copied into an owned string.
  const auto add = [&](std::string_view name) { names.emplace_back(name); };
  ASSERT_TRUE(platform::list_folder("Parts", add));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Head.inc", "Sub"}));
  // A missing name and a plain file both make list_folder return false.
  EXPECT_FALSE(platform::list_folder("missing", add));
  EXPECT_FALSE(platform::list_folder("Parts/Head.inc", add));
}

// The two ways a name below a held folder is looked up: the kernel's, and the walk of components
// that stands in where the kernel has none. Both must give the same answers.
struct LookupWay {
  // Names the way in failure traces.
  const char* name;
  // When false, the lookup is made by walking each component even where the kernel could resolve
  // the name.
  bool kernel_may_resolve;
};
// Every beneath test loops over both entries so the walk is held to the kernel's answers.
constexpr LookupWay kLookupWays[] = {{"by the kernel", true}, {"by the walk", false}};

// A held folder, closed at the end of the test.
class HeldFolder {
 public:
  // The folder is opened in the constructor and may be kNoFolder; tests check get() before using
  // it.
  explicit HeldFolder(const std::string& path) : folder_(platform::open_folder(path)) {}
  ~HeldFolder() { platform::close_folder(folder_); }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  // Hands out the handle; ownership stays with this object.
  platform::Folder get() const { return folder_; }

 private:
  platform::Folder folder_;
};

// Opens for writing and closes at once; the reason when it was refused.
WriteFailure write_beneath(platform::Folder folder, const std::string& below,
                           const platform::BeneathLookup& lookup) {
  // Opening for writing leaves the file on disk, which later checks in the tests rely on.
  const platform::WriteOpening opening = platform::open_for_writing_beneath(folder, below, lookup);
  // Only a real descriptor is closed; a refused opening carries kNoDescriptor.
  if (opening.descriptor != platform::kNoDescriptor) platform::close_descriptor(opening.descriptor);
  return opening.failure;
}

// Rows cover redundant separators and dots, a step up that stays beneath HTML, steps that climb
// above it, a missing or non-folder middle step, and a name that is itself a folder.
TEST(OpenBeneath, OpensInFoldersBelowAndNeverAbove) {
  testing::TempWorkingDir here;
  std::filesystem::create_directories("HTML/docs/deeper");
  testing::write_file("HTML/docs/old.html", "old");
  HeldFolder html("HTML");
  ASSERT_NE(html.get(), platform::kNoFolder);
  struct Case {
    const char* below;
    WriteFailure failure;
  };
  const Case cases[] = {
      {"top.html", WriteFailure::none},
      {"docs/deeper/page.html", WriteFailure::none},
      {"docs//./old.html", WriteFailure::none},
      {"docs/deeper/../up.html", WriteFailure::none},
      {"missing/page.html", WriteFailure::other},
      {"docs/old.html/page.html", WriteFailure::other},
      {"../page.html", WriteFailure::outside},
      {"docs/../../page.html", WriteFailure::outside},
      {"docs", WriteFailure::other},
  };
  for (const LookupWay& way : kLookupWays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.below) + " " + way.name);
      // The empty second member of the lookup is the step hook, which only the race test fills in.
      EXPECT_EQ(write_beneath(html.get(), c.below, {way.kernel_may_resolve, {}}), c.failure);
    }
  }
  // The two pages opened through deeper paths were created where the dots lead.
  EXPECT_TRUE(std::filesystem::is_regular_file("HTML/docs/deeper/page.html"));
  EXPECT_TRUE(std::filesystem::is_regular_file("HTML/docs/up.html"));
  // old.html was opened but not emptied.
  EXPECT_EQ(testing::read_file("HTML/docs/old.html"), "old");  // opened, not emptied
  // Nothing was created above HTML by the refused rows.
  EXPECT_FALSE(std::filesystem::exists("page.html"));
}

#ifndef _WIN32
// A site copied from elsewhere brings links of its own into HTML/: one between two of its folders
// is followed, one that leads above HTML/ is not, whichever way it climbs.
class LinksBeneath : public ::testing::Test {
 protected:
  // The here member is declared before output, so the temporary working folder exists before this
  // body runs, and every path below is relative to it.
  LinksBeneath() {
    std::filesystem::create_directories("site/HTML/pictures");
    std::filesystem::create_directories("site/HTML/docs");
    std::filesystem::create_directories("elsewhere");
    testing::write_file("elsewhere/victim.html", "precious\n");
    testing::write_file("site/HTML/pictures/p.txt", "a file\n");
    // The output folder itself may be a link, resolved when it is opened.
    std::filesystem::create_directory_symlink("site/HTML", "public");
    // Each target is taken relative to site/HTML, where the links are made; loop points at itself
    // and dangling at nothing.
    const std::pair<const char*, std::string> links[] = {
        {"photos", "pictures"},
        {"chain", "photos"},
        {"around", "docs/../pictures"},
        {"up", "../../elsewhere"},
        {"climbing", "docs/../../../elsewhere"},
        {"back-in", "../HTML/pictures"},
        {"absolute", std::filesystem::absolute("site/HTML/pictures").string()},
        {"loop", "loop"},
        {"dangling", "nowhere"},
        {"victim.html", "../../elsewhere/victim.html"},
    };
    for (const auto& link : links) {
      std::filesystem::create_symlink(link.second, std::string("site/HTML/") + link.first);
    }
    // Opened through the public link, so output is the folder that link resolves to.
    output = platform::open_folder("public");
  }
  // Closes the output folder before here is destroyed and its files go.
  ~LinksBeneath() override { platform::close_folder(output); }

  testing::TempWorkingDir here;
  platform::Folder output = platform::kNoFolder;
};

// A link as the last component, like victim.html or photos, is refused with link rather than
// followed, while links in the middle steps are followed within the rules above.
TEST_F(LinksBeneath, APageIsOpenedThroughLinksInsideAndRefusedThroughLinksOutside) {
  struct Case {
    const char* below;
    WriteFailure failure;
  };
  // An absolute link is refused even where it leads back inside, and so is one that climbs above
  // the folder before it comes back: the folder's own name is not known below it.
  const Case cases[] = {
      {"photos/a.html", WriteFailure::none},     {"chain/b.html", WriteFailure::none},
      {"around/c.html", WriteFailure::none},     {"photos/../docs/d.html", WriteFailure::none},
      {"up/e.html", WriteFailure::outside},      {"climbing/e.html", WriteFailure::outside},
      {"back-in/e.html", WriteFailure::outside}, {"absolute/e.html", WriteFailure::outside},
      {"loop/e.html", WriteFailure::other},      {"dangling/e.html", WriteFailure::other},
      {"victim.html", WriteFailure::link},       {"photos", WriteFailure::link},
  };
  ASSERT_NE(output, platform::kNoFolder);
  for (const LookupWay& way : kLookupWays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.below) + " " + way.name);
      EXPECT_EQ(write_beneath(output, c.below, {way.kernel_may_resolve, {}}), c.failure);
    }
  }
  // Pages opened through photos, chain and around all land in the real pictures folder.
  for (const char* page : {"a.html", "b.html", "c.html"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string("site/HTML/pictures/") + page));
  }
  EXPECT_TRUE(std::filesystem::is_regular_file("site/HTML/docs/d.html"));
  // None of the refused rows created a page where back-in or absolute lead.
  EXPECT_FALSE(std::filesystem::exists("site/HTML/pictures/e.html"));
  EXPECT_EQ(testing::read_file("elsewhere/victim.html"), "precious\n");
  // elsewhere still holds only victim.html, untouched.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("elsewhere"), {}), 1);
}

// Unlike writing, placing follows a link at the last step too; an empty name is the held folder
// itself.
TEST_F(LinksBeneath, APlaceIsFoundByFollowingEveryLinkTheLastToo) {
  struct Case {
    const char* below;
    platform::Placement placement;
  };
  // A loop counts as outside because it can never be shown to stay inside; a dangling link or a
  // file used as a folder gives missing.
  const Case cases[] = {
      {"", platform::Placement::inside},
      {"photos", platform::Placement::inside},
      {"chain/p.txt", platform::Placement::inside},
      {"around", platform::Placement::inside},
      {"up", platform::Placement::outside},
      {"victim.html", platform::Placement::outside},
      {"absolute", platform::Placement::outside},
      {"pictures/../..", platform::Placement::outside},
      {"loop", platform::Placement::outside},  // cannot be told to lie inside
      {"dangling", platform::Placement::missing},
      {"pictures/p.txt/x", platform::Placement::missing},
      {"missing/x", platform::Placement::missing},
  };
  for (const LookupWay& way : kLookupWays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.below) + " " + way.name);
      EXPECT_EQ(platform::place_beneath(output, c.below, {way.kernel_may_resolve, {}}),
                c.placement);
    }
  }
}

// Another program replaces HTML/trips by a link to a folder outside while a page is opened in
// it: the page goes where the folder led when its step was taken, and never through the link.
TEST(OpenBeneathRace, AFolderSwappedForALinkDuringTheLookupLeadsNowhereElse) {
  struct Case {
    const char* name;
    // The hook counts lookup steps; the row's number says on which call to swap.
    int swap_before_step;  // 1: before any lookup; 2: once the folder has been looked up
    WriteFailure failure;
    const char* page;  // where the page is then
  };
  const Case cases[] = {
      {"swapped before the folder is looked up", 1, WriteFailure::outside, nullptr},
      {"swapped once the folder is held", 2, WriteFailure::none, "site/HTML/trips-was/c.html"},
  };
  for (const LookupWay& way : kLookupWays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + way.name);
      // Each case gets a fresh tree, since the swap rewrites site/HTML.
      testing::TempWorkingDir here;
      std::filesystem::create_directories("site/HTML/trips");
      std::filesystem::create_directories("victim");
      testing::write_file("victim/c.html", "precious\n");
      // Counts calls of the hook made by the lookup.
      int steps = 0;
      platform::BeneathLookup lookup{
          way.kernel_may_resolve, [&] {
            // Only the chosen call swaps; every other call returns at once.
            if (++steps != c.swap_before_step) return;
            // The real folder is moved aside and a link to victim takes its name.
            std::filesystem::rename("site/HTML/trips", "site/HTML/trips-was");
            std::filesystem::create_directory_symlink("../../victim", "site/HTML/trips");
          }};
      // Opened before any lookup step, so the held folder is site/HTML itself and not affected by
      // the swap.
      HeldFolder html("site/HTML");
      EXPECT_EQ(write_beneath(html.get(), "trips/c.html", lookup), c.failure);
      // Makes sure the lookup reached the swapping step, so the row really tested a swap.
      EXPECT_GE(steps, c.swap_before_step);
      EXPECT_EQ(testing::read_file("victim/c.html"), "precious\n");
      // With a page expected it must be a regular file there; with none the check reduces to false
      // equals false.
      EXPECT_EQ(c.page != nullptr && std::filesystem::is_regular_file(c.page), c.page != nullptr);
    }
  }
}
#endif

// A device, a terminal among them, or a file of /proc may change when read; a file on a disk and a
// pipe do not.
TEST(FileFacts, ReadingADeviceOrAKernelFileHasEffects) {
  // Each descriptor is opened as the table is built, and closed in the loop after its check.
  testing::TempWorkingDir here;
  testing::write_file("page.txt", "x");
  struct Case {
    const char* name;
    platform::Descriptor descriptor;
    bool reading_has_effects;
  };
  std::vector<Case> cases = {
      {"file", platform::open_for_reading("page.txt"), false},
#ifdef _WIN32
      {"null device", platform::open_for_reading("NUL"), true},
#else
      {"null device", platform::open_for_reading("/dev/null"), true},
#endif
  };
#ifndef _WIN32
  // A pipe's read end and the primary side of a pseudo-terminal, which the list expects to differ.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const int primary = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(primary, 0);
  cases.push_back({"pipe", ends[0], false});
  cases.push_back({"terminal", primary, true});
  ::close(ends[1]);
#endif
#ifdef __linux__
  cases.push_back({"/proc", platform::open_for_reading("/proc/self/status"), true});
  cases.push_back({"/sys", platform::open_for_reading("/sys/kernel/uevent_seqnum"), true});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.descriptor, platform::kNoDescriptor);
    // file_facts returns something dereferenced with an arrow; the test assumes it is filled for
    // every open descriptor.
    EXPECT_EQ(platform::file_facts(c.descriptor)->reading_has_effects, c.reading_has_effects);
    platform::close_descriptor(c.descriptor);
  }
}

#ifndef _WIN32
// Every write to /dev/full fails, so write_all must report false, and closing still succeeds.
TEST(WriteAll, FailsOnAFullDevice) {
  const platform::Descriptor full = platform::open_for_writing("/dev/full").descriptor;
  ASSERT_NE(full, platform::kNoDescriptor);
  EXPECT_FALSE(platform::write_all(full, "x\n"));
  EXPECT_TRUE(platform::close_descriptor(full));
}

TEST(WriteAll, WaitsForANonBlockingPipeInsteadOfDroppingBytes) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // With O_NONBLOCK a full pipe refuses a write instead of waiting, which write_all must retry
  // rather than drop.
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  // A block of one MiB.
  const std::string block(1 << 20, 'x');  // far more than a pipe holds
  std::string received;
  // Reads until end of file, which comes only once the write end is closed below; joining before
  // that close would wait forever.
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

// The secondary side of a pseudo-terminal is a terminal; /dev/null is a device but not one.
TEST(FileFacts, ATerminalIsToldApartFromOtherDevices) {
  const int primary = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(primary, 0);
  // grantpt and unlockpt must succeed before the secondary side named by ptsname can be opened.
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
  // The child's exit code carries the result, since its own descriptors are changed.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(1);
    ::close(2);
    // With 1 and 2 closed, prepare_process should fill them from the null device.
    const platform::ReopenedStandardFiles reopened_files = platform::prepare_process();
    // A file opened now must not become the console.
    const int opened = ::open("/dev/zero", O_RDONLY);
    // F_GETFD fails on a descriptor that is not open, so both succeeding means 1 and 2 are open
    // again.
    const bool reopened = ::fcntl(1, F_GETFD) != -1 && ::fcntl(2, F_GETFD) != -1;
    // Input was never closed, so only output and error should be reported as reopened.
    const bool told = !reopened_files.input && reopened_files.output && reopened_files.error;
    ::_exit(reopened && told && opened > 2 && platform::write_all(1, "x") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child exits with 0 only if every check passed.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

// The second call has nothing to move, fails, and leaves page.html as it was.
TEST(ReplaceFile, RenamesOneFileOverAnotherInOneStep) {
  testing::TempWorkingDir here;
  testing::write_file("page.tmp", "new");
  testing::write_file("page.html", "old");
  EXPECT_TRUE(platform::replace_file("page.tmp", "page.html"));
  EXPECT_EQ(testing::read_file("page.html"), "new");
  EXPECT_FALSE(std::filesystem::exists("page.tmp"));
  EXPECT_FALSE(platform::replace_file("page.tmp", "page.html"));  // nothing left to rename
  EXPECT_EQ(testing::read_file("page.html"), "new");
}

// A second removal of the same file fails, and a folder is refused and left standing.
TEST(RemoveFile, RemovesAFileButNoFolder) {
  testing::TempWorkingDir here;
  testing::write_file("page.tmp", "");
  std::filesystem::create_directory("folder");
  EXPECT_TRUE(platform::remove_file("page.tmp"));
  EXPECT_FALSE(std::filesystem::exists("page.tmp"));
  EXPECT_FALSE(platform::remove_file("page.tmp"));
  EXPECT_FALSE(platform::remove_file("folder"));
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
}

// A folder holding anything and a plain file are refused; once emptied, full is removed, and a
// second removal fails.
TEST(RemoveEmptyFolder, RemovesAnEmptyFolderButNoFileNorAFolderThatHoldsAnything) {
  testing::TempWorkingDir here;
  std::filesystem::create_directories("full/empty");
  testing::write_file("page.html", "");
  EXPECT_FALSE(platform::remove_empty_folder("full"));
  EXPECT_FALSE(platform::remove_empty_folder("page.html"));
  EXPECT_TRUE(platform::remove_empty_folder("full/empty"));
  EXPECT_FALSE(std::filesystem::exists("full/empty"));
  EXPECT_TRUE(platform::remove_empty_folder("full"));
  EXPECT_FALSE(platform::remove_empty_folder("full"));
  EXPECT_TRUE(std::filesystem::exists("page.html"));
}

// A failed change leaves the working folder at site, so sub/page.txt still resolves.
TEST(ChangeWorkingDirectory, TakesRelativeNamesFromTheNewFolder) {
  testing::TempWorkingDir here;
  std::filesystem::create_directories("site/sub");
  testing::write_file("site/sub/page.txt", "x");
  EXPECT_TRUE(platform::change_working_directory("site"));
  EXPECT_EQ(platform::path_kind("sub/page.txt", false), PathKind::file);
  EXPECT_FALSE(platform::change_working_directory("missing"));
  EXPECT_EQ(platform::path_kind("sub/page.txt", false), PathKind::file);
}

}  // namespace
}  // namespace vuq
