#pragma once

#include <QString>

#include <string_view>

namespace ugf2sgf::toolkit {

// A UTF-8 text of the toolkit's as Qt's string.
inline QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ugf2sgf::toolkit
