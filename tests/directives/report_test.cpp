#include "directives/report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vuq {
namespace {

TEST(Tally, StopsAtItsLargestValueInsteadOfWrapping) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  Tally tally(kLargest - 1);
  tally.raise();
  EXPECT_EQ(tally.value(), kLargest);
  tally.raise();
  EXPECT_EQ(tally.value(), kLargest);
}

}  // namespace
}  // namespace vuq
