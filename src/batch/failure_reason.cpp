/*
 * Turns a failure's system error code into one translated line. When an output could not be
 * created, a link or a non-folder standing where the SGF folder should be is named instead of the
 * system's own text.
 */
#include "batch/failure_reason.h"

#include <system_error>

#include "batch/record_names.h"
#include "platform/folder.h"
#include "platform/translation.h"

namespace ugf2sgf {

std::string failureReason(const Exception& failure, std::string_view recordFolder)
{
    const std::error_code& reason = failure.reason();
    if (!reason) {
        return {};
    }
    const bool outputNotMade = dynamic_cast<const EFCreateError*>(&failure) != nullptr;
    const std::string outputFolderPath = pathInFolder(recordFolder, outputFolderName);
    if (reason == std::errc::too_many_symbolic_link_levels && outputNotMade) {
        return platform::withValues(platform::translated("{path} is a link, not a folder"), {{"{path}", outputFolderPath}});
    }
    // The path is named only if it still cannot be opened as a folder; otherwise the system's text
    // is used.
    if (reason == std::errc::not_a_directory && outputNotMade && !platform::Folder(outputFolderPath).opened()) {
        return platform::withValues(platform::translated("{path} is not a folder"), {{"{path}", outputFolderPath}});
    }
    return platform::reasonText(reason);
}

}  // namespace ugf2sgf
