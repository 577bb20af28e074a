#include "platform/translation.h"

#include "platform/win32/embedded_catalogues.h"
#include "platform/win32/user_language.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <optional>
#include <string>
#include <string_view>

namespace ugf2sgf::platform {
namespace {

// A catalogue in gettext's .mo format, read where it lies: a header, then two tables of
// (length, offset) pairs, the original texts sorted by their bytes and their translations.
class Catalogue {
public:
    explicit Catalogue(std::span<const unsigned char> bytes) : bytes_(bytes)
    {
        constexpr std::uint32_t magic = 0x950412de;
        valid_ = bytes_.size() >= 20 && word(0) == magic;
        if (valid_) {
            count_ = word(8);
            originals_ = word(12);
            translations_ = word(16);
            valid_ = originals_ + std::uint64_t{count_} * 8 <= bytes_.size()
                && translations_ + std::uint64_t{count_} * 8 <= bytes_.size();
        }
        // The header (the translation of "") says how many plural forms the language has.
        const std::optional<std::string_view> header = find("");
        singleForm_ = header && header->find("nplurals=1;") != std::string_view::npos;
    }

    // The translation of the key, or nothing where the catalogue has none.
    std::optional<std::string_view> find(std::string_view key) const
    {
        if (!valid_) {
            return std::nullopt;
        }
        std::uint32_t low = 0;
        std::uint32_t high = count_;
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            const std::optional<std::string_view> original = text(originals_, middle);
            if (!original) {
                return std::nullopt;
            }
            const int order = original->compare(key);
            if (order == 0) {
                return text(translations_, middle);
            }
            (order < 0 ? low : high) = order < 0 ? middle + 1 : middle;
        }
        return std::nullopt;
    }

    // The plural form for n: the only one of a language that has one, else the English rule.
    std::size_t pluralForm(unsigned long n) const { return singleForm_ || n == 1 ? 0 : 1; }

private:
    std::uint32_t word(std::size_t at) const
    {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes_.data() + at, sizeof value);
        return value;
    }

    std::optional<std::string_view> text(std::uint32_t table, std::uint32_t index) const
    {
        const std::uint32_t length = word(table + std::size_t{index} * 8);
        const std::uint32_t offset = word(table + std::size_t{index} * 8 + 4);
        if (std::uint64_t{offset} + length >= bytes_.size()) {
            return std::nullopt;
        }
        return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
    }

    std::span<const unsigned char> bytes_;
    bool valid_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
    bool singleForm_ = false;
};

// The user's language, as gettext takes it where it is set (LANGUAGE's first, LC_ALL,
// LC_MESSAGES, LANG: "ja_JP.UTF-8" is "ja"; C and POSIX are English), else the language of
// Windows' own texts for the user.
std::string userLanguage()
{
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value != nullptr ? value : "");
    };
    std::string_view locale = variable("LC_ALL");
    for (const char* name : {"LC_MESSAGES", "LANG"}) {
        if (locale.empty()) {
            locale = variable(name);
        }
    }
    if (locale == "C" || locale == "POSIX") {
        return {};
    }
    std::string_view chosen = variable("LANGUAGE");
    chosen = chosen.substr(0, chosen.find(':'));
    if (chosen.empty()) {
        chosen = locale;
    }
    if (!chosen.empty()) {
        return std::string(chosen.substr(0, chosen.find_first_of("_.@")));
    }
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE ? "ja" : "";
}

// The catalogue of the user's language, and the language, chosen by useMessageCatalogue.
std::optional<Catalogue> chosen;
std::string chosenLanguage;

}  // namespace

void useMessageCatalogue()
{
    const std::string language = userLanguage();
    chosenLanguage = language;
    chosen.reset();
    for (const EmbeddedCatalogue* catalogue : embeddedCatalogues()) {
        if (catalogue->language == language) {
            chosen.emplace(catalogue->bytes);
        }
    }
}

const char* translated(const char* text)
{
    if (chosen) {
        // A translation ends in a zero byte in the catalogue, as the .mo format keeps it.
        if (const std::optional<std::string_view> found = chosen->find(text); found && !found->empty()) {
            return found->data();
        }
    }
    return text;
}

const char* translatedPlural(const char* singular, const char* plural, unsigned long n)
{
    if (chosen) {
        // A plural text's key is its two English forms, a zero byte between them; its
        // translation, the language's forms, each ended by a zero byte.
        const std::string key = std::string(singular) + '\0' + plural;
        if (const std::optional<std::string_view> found = chosen->find(key); found && !found->empty()) {
            std::string_view forms = *found;
            for (std::size_t form = chosen->pluralForm(n); form > 0 && forms.find('\0') != std::string_view::npos; --form) {
                forms.remove_prefix(forms.find('\0') + 1);
            }
            return forms.data();
        }
    }
    return n == 1 ? singular : plural;
}

LANGID userLanguageId()
{
    return chosenLanguage == "ja" ? MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN) : LANGID{0};
}

std::string reasonText(const std::error_code& reason)
{
    return reason.message();
}

}  // namespace ugf2sgf::platform
