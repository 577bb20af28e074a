#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

// The programs' own texts in the user's language: the message catalogue "ugf2sgf", in the
// folder share/locale beside the program's own folder (../share/locale from it), as installed
// and as built. The fixed texts of the batch are never translated.
namespace ugf2sgf::platform {

// Takes the user's language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and opens
// the catalogue. Without a catalogue for the language every text stays English.
void useMessageCatalogue();

// The text in the user's language, UTF-8; the text itself when the catalogue has none.
const char* translated(const char* text);

// The form of the text for the number n; singular and plural are the English forms.
const char* translatedPlural(const char* singular, const char* plural, unsigned long n);

// The system's reason for a failure as a phrase in the user's language, UTF-8 whatever the
// locale's character set ("Permission denied"); English where the system has no words in it.
std::string reasonText(const std::error_code& reason);

// Marks a text kept in a constant for the catalogue; it is translated where it is used.
constexpr const char* toTranslate(const char* text)
{
    return text;
}

// The text with each {name} in it replaced by its value: a translation may move the values.
inline std::string withValues(std::string_view text,
                              std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    std::string filled(text);
    for (const auto& [name, value] : values) {
        for (std::size_t at = filled.find(name); at != std::string::npos; at = filled.find(name, at + value.size())) {
            filled.replace(at, name.size(), value);
        }
    }
    return filled;
}

}  // namespace ugf2sgf::platform
