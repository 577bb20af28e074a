#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/bounds.h"
#include "toolkit/font.h"
#include "toolkit/object.h"

namespace ugf2sgf::toolkit {

class TForm;

struct LabelProperties {
    ControlBounds bounds;
    std::string_view caption;
    // Stored with the description; the toolkit reads nothing of it.
    int tag = 0;
    FontProperties font;
    bool parentFont = true;
};

// A line of plain text (no markup, no accelerator). It takes the size of its text, its left and
// top edges fixed, as the description's AutoSize asks.
class TLabel : public TObject {
public:
    // The calls into the back end's control; its own class implements them.
    class Window {
    public:
        virtual ~Window() = default;
        // The control then takes the size of its text, its left and top edges fixed.
        virtual void showCaption(std::string_view caption) = 0;
    };
    class Native;

    TLabel(TForm& owner, const LabelProperties& properties);
    ~TLabel() override;

    // UTF-8.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    // The back end's own control, where its type is known: in the back end and its tests.
    template <class Self = TLabel>
    typename Self::Native& native() const { return static_cast<typename Self::Native&>(*window_); }

private:
    std::string caption_;
    std::unique_ptr<Window> window_;
};

}  // namespace ugf2sgf::toolkit
