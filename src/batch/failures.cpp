#include "batch/failures.h"

namespace ugf2sgf {
namespace {

std::string withName(std::string_view before, std::string_view fileName, std::string_view after)
{
    std::string message;
    message.reserve(before.size() + fileName.size() + after.size());
    message.append(before).append(fileName).append(after);
    return message;
}

}  // namespace

EAbort::EAbort() : Exception("Operation aborted") {}

EFOpenError::EFOpenError(std::string_view fileName)
    : Exception(withName("ﾌｧｲﾙ ", fileName, " は開けません"))
{
}

EFCreateError::EFCreateError(std::string_view fileName)
    : Exception(withName("ﾌｧｲﾙ ", fileName, " を作成できません"))
{
}

EWriteError::EWriteError() : Exception("ｽﾄﾘｰﾑへの書き込みｴﾗｰ") {}

EInvalidOperation::EInvalidOperation() : Exception("文字列の大きさが ﾒﾓ の制限を越えました") {}

EOutOfMemory::EOutOfMemory() : Exception("ﾒﾓﾘが不足しています") {}

std::string displayText(const Exception& failure)
{
    return failure.Message() + ".";
}

}  // namespace ugf2sgf
