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

// A multi-line text holder that is never shown. Its text is plain bytes, which no Qt text widget
// ever sees, so no byte is re-encoded and no line re-broken.
class TMemo : public QObject {
public:
    TMemo(TForm& owner, const MemoProperties& properties);

    const std::string& Text() const { return text_; }
    void Clear() noexcept;

    const ControlBounds& Bounds() const { return bounds_; }
    int TabOrder() const { return tabOrder_; }
    bool Visible() const { return false; }

private:
    std::string text_;
    ControlBounds bounds_;
    int tabOrder_;
};

}  // namespace ugf2sgf::toolkit
