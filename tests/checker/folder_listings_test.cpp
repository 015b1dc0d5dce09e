#include "checker/folder_listings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

TEST(FolderListings, TellsWhetherAPathIsThereSpeltByteForByte) {
  struct Case {
    const char* name;
    const char* path;
    bool exact;
    std::optional<std::string> other_case;
  };
  const std::vector<Case> cases = {
      {"a file", "img/me.jpg", true, std::nullopt},
      {"the file in another case", "img/Me.jpg", false, "img/me.jpg"},
      {"a folder on the way in another case", "IMG/me.jpg", false, "img/me.jpg"},
      {"an extension in another case", "img/2.jpg", false, "img/2.JPG"},
      {"a missing file", "img/gone.jpg", false, std::nullopt},
      {"below a missing folder", "pics/me.jpg", false, std::nullopt},
      {"a folder", "img/", true, std::nullopt},
      {"a file taken as a folder", "img/me.jpg/", false, std::nullopt},
      {"the site folder", "./", true, std::nullopt},
      {"dots on the way", "./img/../img/me.jpg", true, std::nullopt},
  };
  testing::MemoryFileSystem disk;
  disk.add_file("img/me.jpg");
  disk.add_file("img/2.JPG");
  FolderListings listings(disk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PathOnDisk found = listings.look_up(".", c.path, "/");
    EXPECT_EQ(found.exact, c.exact);
    EXPECT_EQ(found.other_case, c.other_case);
    // Asked only whether it is there byte for byte, the same answer without the other case.
    const PathOnDisk exact_only = listings.look_up(".", c.path, "/", false);
    EXPECT_EQ(exact_only.exact, c.exact);
    EXPECT_EQ(exact_only.other_case, std::nullopt);
  }
}

TEST(FolderListings, ListsEachFolderOnceWhateverIsAskedOfIt) {
  testing::MemoryFileSystem disk;
  for (int i = 0; i < 50; ++i) disk.add_file("img/" + std::to_string(i) + ".png");
  FolderListings listings(disk);
  for (int i = 0; i < 100; ++i) {
    listings.look_up(".", "img/" + std::to_string(i) + ".png", "/");
    listings.look_up(".", "IMG/" + std::to_string(i) + ".PNG", "/");
  }
  EXPECT_EQ(disk.folders_listed, 2);  // the site folder and img/
}

// Past the bound the folder used longest ago is listed again when asked for; the one in use
// stays, however large.
TEST(FolderListings, KeepsItsNamesWithinTheBound) {
  testing::MemoryFileSystem disk;
  for (int i = 0; i < 8; ++i) disk.add_file("a/" + std::to_string(i));
  disk.add_file("b/x");
  FolderListings listings(disk, 10);
  EXPECT_TRUE(listings.look_up(".", "a/1", "/").exact);  // lists "." (2 names) and a/ (8)
  EXPECT_EQ(disk.folders_listed, 2);
  EXPECT_TRUE(listings.look_up(".", "a/2", "/").exact);
  EXPECT_EQ(disk.folders_listed, 2);
  EXPECT_TRUE(listings.look_up(".", "b/x", "/").exact);  // b/ drops a/, used longest ago
  EXPECT_EQ(disk.folders_listed, 3);
  EXPECT_TRUE(listings.look_up(".", "a/3", "/").exact);  // a/ again, which drops b/
  EXPECT_EQ(disk.folders_listed, 4);
  EXPECT_TRUE(listings.look_up(".", "a/4", "/").exact);
  EXPECT_EQ(disk.folders_listed, 4);
  EXPECT_TRUE(listings.look_up(".", "b/x", "/").exact);
  EXPECT_EQ(disk.folders_listed, 5);
}

}  // namespace
}  // namespace vuq
