#include "platform/translation.h"

// No message catalogue yet on Windows: the texts stay English.
namespace ugf2sgf::platform {

void useMessageCatalogue() {}

const char* translated(const char* text)
{
    return text;
}

const char* translatedPlural(const char* singular, const char* plural, unsigned long n)
{
    return n == 1 ? singular : plural;
}

std::string reasonText(const std::error_code& reason)
{
    return reason.message();
}

}  // namespace ugf2sgf::platform
