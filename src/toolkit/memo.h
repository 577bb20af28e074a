#pragma once

#include <span>
#include <string>
#include <string_view>

#include "toolkit/bounds.h"
#include "toolkit/object.h"

namespace ugf2sgf::toolkit {

class TForm;

struct MemoProperties {
    ControlBounds bounds;
    int tabOrder = 0;
    // Only a hidden memo is offered: it puts nothing on its form.
    bool visible = false;
    std::span<const std::string_view> lines;
};

// A multi-line text holder that is never shown. Its text is plain bytes, each line of the
// description followed by CR LF, which no platform text control ever sees, so nothing is
// re-encoded.
class TMemo : public TObject {
public:
    TMemo(TForm& owner, const MemoProperties& properties);

    const std::string& text() const { return text_; }
    void clear() noexcept { text_.clear(); }

private:
    std::string text_;
};

}  // namespace ugf2sgf::toolkit
