/*
 * Checks how FilesNotToRead sorts a file into console, page or none from the identities it has
 * been given. Every test builds fresh FileInfo values with the file helper and compares what
 * kind_of returns against the expected kind. The calls to add_console and set_standard_input
 * therefore come before any query.
 */
#include "directives/files_not_to_read.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace vuq {
namespace {

// Every identity is on device 1, so files differ only by index. The terminal flag flips both flags
// together, so no case is both regular and a terminal.
FileInfo file(std::uint64_t index, bool terminal = false) {
  FileInfo info;
  info.identity = FileIdentity{1, index};
  info.is_regular = !terminal;
  info.is_terminal = terminal;
  return info;
}

TEST(FilesNotToRead, TheConsoleComesFirstAndAnyOtherTerminalCountsAsTheConsole) {
  using Kind = FilesNotToRead::Kind;
  FilesNotToRead not_to_read;
  not_to_read.add_console(file(1).identity);
  not_to_read.add_console(file(2).identity);
  // Index 5 is standard input. A terminal that is the input is not taken for the console, while
  // index 4, another terminal, is.
  not_to_read.set_standard_input(file(5, true).identity);
  struct Case {
    const char* name;
    FileInfo info;
    Kind kind;
  };
  const Case cases[] = {
      {"standard output", file(1), Kind::console},
      {"standard error", file(2), Kind::console},
      {"a terminal by another name", file(4, true), Kind::console},
      {"standard input, a terminal", file(5, true), Kind::none},
      {"an ordinary file", file(6), Kind::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(not_to_read.kind_of(c.info, std::nullopt), c.kind);
  }
}

TEST(FilesNotToRead, ThePageIsRefusedAsSuchUnlessItIsAlsoTheConsole) {
  using Kind = FilesNotToRead::Kind;
  FilesNotToRead not_to_read;
  not_to_read.add_console(file(1).identity);
  // The second argument is the page's identity. A file that matches it is page, unless it is also
  // a console, in which case console wins. With a different page identity (7), file 6 stays none.
  EXPECT_EQ(not_to_read.kind_of(file(6), file(6).identity), Kind::page);
  EXPECT_EQ(not_to_read.kind_of(file(1), file(1).identity), Kind::console);
  EXPECT_EQ(not_to_read.kind_of(file(6), file(7).identity), Kind::none);
}

TEST(FilesNotToRead, KeepsTwoConsolesAndNothingElseChangesWithAThird) {
  using Kind = FilesNotToRead::Kind;
  FilesNotToRead not_to_read;
  not_to_read.set_standard_input(file(5, true).identity);
  not_to_read.add_console(file(1).identity);
  not_to_read.add_console(file(2).identity);
  // Only the first two consoles are kept, so index 3 stays none even though it was added.
  not_to_read.add_console(file(3).identity);  // more than the process has
  EXPECT_EQ(not_to_read.kind_of(file(1), std::nullopt), Kind::console);
  EXPECT_EQ(not_to_read.kind_of(file(2), std::nullopt), Kind::console);
  EXPECT_EQ(not_to_read.kind_of(file(3), std::nullopt), Kind::none);
  EXPECT_EQ(not_to_read.kind_of(file(5, true), std::nullopt), Kind::none);
}

TEST(FilesNotToRead, WithoutAKnownStandardInputEveryTerminalIsRefused) {
  FilesNotToRead not_to_read;
  // With no standard input set, even the terminal at index 5 is taken for the console.
  EXPECT_EQ(not_to_read.kind_of(file(5, true), std::nullopt), FilesNotToRead::Kind::console);
}

}  // namespace
}  // namespace vuq
