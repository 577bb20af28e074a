#include "batch/failures.h"

#include <gtest/gtest.h>

#include <string>

namespace ugf2sgf {
namespace {

TEST(Failures, CarryTheirFixedMessages)
{
    struct Case {
        Exception failure;
        std::string message;
    };
    const Case cases[] = {
        {EFOpenError("game.ugf"), "ﾌｧｲﾙ game.ugf は開けません"},
        {EFOpenError("\x8a\xfa.ugf"), "ﾌｧｲﾙ \x8a\xfa.ugf は開けません"},  // the name goes in as its bytes
        {EFCreateError("./SGF/game.sgf"), "ﾌｧｲﾙ ./SGF/game.sgf を作成できません"},
        {EWriteError(), "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"},
        {EInvalidOperation(), "文字列の大きさが ﾒﾓ の制限を越えました"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.failure.Message(), c.message);
        EXPECT_STREQ(c.failure.what(), c.message.c_str());
    }
}

TEST(Failures, AreShownWithAFullStopAlwaysAppended)
{
    EXPECT_EQ(displayText(EWriteError()), "ｽﾄﾘｰﾑへの書き込みｴﾗｰ.");
    EXPECT_EQ(displayText(Exception("ends in one.")), "ends in one..");
    EXPECT_EQ(displayText(Exception("")), ".");
}

}  // namespace
}  // namespace ugf2sgf
