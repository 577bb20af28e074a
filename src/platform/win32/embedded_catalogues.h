#pragma once

#include <span>
#include <string_view>

namespace ugf2sgf::platform {

// A compiled message catalogue (gettext's .mo format) carried inside the program, and the
// language it translates into ("ja").
struct EmbeddedCatalogue {
    std::string_view language;
    std::span<const unsigned char> bytes;
};

// Every catalogue the program carries, made at build time from po/*.po.
std::span<const EmbeddedCatalogue* const> embeddedCatalogues();

}  // namespace ugf2sgf::platform
