/*
 * Builds each failure's fixed message, putting the file name between two fixed parts where the
 * message names one. Any system reason is passed on unchanged, so it never appears in the message.
 */
#include "batch/failures.h"

namespace ugf2sgf {
namespace {

// Reserving the total size first means the appends that follow never reallocate.
std::string withName(std::string_view before, std::string_view fileName, std::string_view after)
{
    std::string message;
    message.reserve(before.size() + fileName.size() + after.size());
    message.append(before).append(fileName).append(after);
    return message;
}

}  // namespace

EAbort::EAbort() : Exception("Operation aborted") {}

EFOpenError::EFOpenError(std::string_view fileName, std::error_code reason)
    : Exception(withName("ﾌｧｲﾙ ", fileName, " は開けません"), reason)
{
}

EFCreateError::EFCreateError(std::string_view fileName, std::error_code reason)
    : Exception(withName("ﾌｧｲﾙ ", fileName, " を作成できません"), reason)
{
}

EWriteError::EWriteError(std::error_code reason) : Exception("ｽﾄﾘｰﾑへの書き込みｴﾗｰ", reason) {}

EInvalidOperation::EInvalidOperation(std::error_code reason)
    : Exception("文字列の大きさが ﾒﾓ の制限を越えました", reason)
{
}

EOutOfMemory::EOutOfMemory() : Exception("ﾒﾓﾘが不足しています") {}

std::string displayText(const Exception& failure)
{
    return failure.Message() + ".";
}

}  // namespace ugf2sgf
