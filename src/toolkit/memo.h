#pragma once

#include <QObject>

#include <span>
#include <string>
#include <string_view>

#include "toolkit/bounds.h"

namespace ugf2sgf::toolkit {

class TForm;

struct MemoProperties {
    ControlBounds bounds;
    int tabOrder = 0;
    // Only a hidden memo is offered: the holder has nothing to draw.
    bool visible = false;
    std::span<const std::string_view> lines;
};

// A multi-line text holder that is never shown. Its text is plain bytes, each line of the
// description followed by CR LF, which no Qt text widget ever sees, so nothing is re-encoded.
class TMemo : public QObject {
public:
    TMemo(TForm& owner, const MemoProperties& properties);

    const std::string& text() const { return text_; }
    void clear() noexcept { text_.clear(); }

    bool visible() const { return false; }

private:
    std::string text_;
};

}  // namespace ugf2sgf::toolkit
