#include "platform/translation.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <system_error>

namespace ugf2sgf::platform {
namespace {

constexpr auto domain = "ugf2sgf";

// ../share/locale from the folder of the running program.
std::string catalogueFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return (program.parent_path().parent_path() / "share" / "locale").string();
}

}  // namespace

void useMessageCatalogue()
{
    // Only the messages' language follows the user: the text work stays in the C locale.
    std::setlocale(LC_MESSAGES, "");
    if (const std::string folder = catalogueFolder(); !folder.empty()) {
        bindtextdomain(domain, folder.c_str());
    }
    // The texts go out as UTF-8, as the fixed messages do, whatever the terminal's locale.
    bind_textdomain_codeset(domain, "UTF-8");
    textdomain(domain);
}

const char* translated(const char* text)
{
    return dgettext(domain, text);
}

const char* translatedPlural(const char* singular, const char* plural, unsigned long n)
{
    return dngettext(domain, singular, plural, n);
}

}  // namespace ugf2sgf::platform
