/*
 * Checks FileIdentity equality: volume and index must both agree, except that an identity with an
 * unknown volume matches on its index alone.
 */
#include "io/file_info.h"

#include <gtest/gtest.h>

namespace vuq {
namespace {

TEST(FileIdentity, AnUnknownVolumeMatchesAnyButTheIndexMustAgree) {
  const FileIdentity known{7, 42};
  EXPECT_EQ(known, (FileIdentity{7, 42}));
  EXPECT_NE(known, (FileIdentity{8, 42}));
  EXPECT_NE(known, (FileIdentity{7, 43}));
  EXPECT_EQ(known, (FileIdentity{0, 42, /*volume_known=*/false}));
  EXPECT_NE(known, (FileIdentity{0, 43, /*volume_known=*/false}));
}

}  // namespace
}  // namespace vuq
