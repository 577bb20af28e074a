#include "conversion/convert_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ugf2sgf {
namespace {

constexpr std::string_view emptyRecordOutput = "(;GM[1]FF[1]SZ[19]\r\n)";

TEST(ConvertRecord, GivesTheOpeningAndClosingForARecordWithoutGameInformationOrMoves)
{
    const std::string_view recordTexts[] = {
        "",
        "[Header]\r\nLang=JP\r\nComment=nothing we read\r\n",
        "[Data]",                    // the marker without its line break
        "[DATA]\r\nPD,B1,0\r\n",     // the marker in other letter cases
        "Place=\r\nTitle=",          // keys without values
    };
    for (const auto recordText : recordTexts) {
        const std::string sgfText = convertRecord(recordText);
        EXPECT_EQ(sgfText, emptyRecordOutput) << recordText;
    }
    EXPECT_EQ(emptyRecordOutput.size(), 21u);
}

}  // namespace
}  // namespace ugf2sgf
