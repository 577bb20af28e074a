#pragma once

#include <QLabel>

#include <string>
#include <string_view>

#include "toolkit/bounds.h"
#include "toolkit/font.h"

namespace ugf2sgf::toolkit {

class TForm;

struct LabelProperties {
    ControlBounds bounds;
    std::string_view caption;
    int tag = 0;
    FontProperties font;
    bool parentFont = true;
    bool autoSize = true;
};

// A line of text. With AutoSize it takes the size of its text, its left and top edges fixed.
class TLabel : public QLabel {
public:
    TLabel(TForm& owner, const LabelProperties& properties);

    // UTF-8.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    int tag() const { return tag_; }
    bool autoSize() const { return autoSize_; }

private:
    std::string caption_;
    int tag_;
    bool autoSize_;
};

}  // namespace ugf2sgf::toolkit
