#include "platform/translation.h"

#include <libintl.h>
#include <locale.h>
#include <string.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <memory>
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

struct LocaleFree {
    void operator()(locale_t locale) const { ::freelocale(locale); }
};
using LocaleHandle = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFree>;

// The user's message language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) with UTF-8 characters, or
// the C locale where that language is not there: the C library's reasons are written in it.
LocaleHandle utf8MessagesLocale()
{
    LocaleHandle messages(::newlocale(LC_MESSAGES_MASK, "", nullptr));
    if (!messages) {
        messages.reset(::newlocale(LC_MESSAGES_MASK, "C", nullptr));
    }
    // On success newlocale takes its base over; on failure the base is still ours.
    if (LocaleHandle utf8{::newlocale(LC_CTYPE_MASK, "C.UTF-8", messages.get())}) {
        messages.release();
        return utf8;
    }
    return LocaleHandle(::newlocale(LC_ALL_MASK, "C", nullptr));
}

}  // namespace

std::string reasonText(const std::error_code& reason)
{
    if (reason.category() != std::system_category() && reason.category() != std::generic_category()) {
        return reason.message();
    }
    // strerror would give the user's language in the program's C character type: question marks.
    static const LocaleHandle locale = utf8MessagesLocale();
    if (!locale) {
        return reason.message();
    }
    return ::strerror_l(reason.value(), locale.get());
}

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
