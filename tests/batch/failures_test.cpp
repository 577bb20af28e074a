#include "batch/failures.h"

#include <gtest/gtest.h>

namespace ugf2sgf {
namespace {

// Each failure's fixed message is pinned in the tests of the code that raises it.
TEST(Failures, AreShownWithAFullStopAlwaysAppended)
{
    EXPECT_EQ(displayText(Exception("ｽﾄﾘｰﾑ")), "ｽﾄﾘｰﾑ.");
    EXPECT_EQ(displayText(Exception("ends in one.")), "ends in one..");
    EXPECT_EQ(displayText(Exception("")), ".");
}

}  // namespace
}  // namespace ugf2sgf
