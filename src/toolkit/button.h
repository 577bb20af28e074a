#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/bounds.h"
#include "toolkit/font.h"
#include "toolkit/object.h"

namespace ugf2sgf::toolkit {

class TApplication;
class TForm;

struct ButtonProperties {
    ControlBounds bounds;
    std::string_view caption;
    FontProperties font;
    bool parentFont = true;
    int tabOrder = 0;
};

// A form's method that handles a button's click, as a description names it.
template <class Form>
using ButtonClickHandler = void (Form::*)(TObject* sender);

// A push button that takes the keyboard focus in its form's tab order.
class TButton : public TObject {
public:
    // The calls into the back end's control; its own class implements them.
    class Window {
    public:
        virtual ~Window() = default;
        virtual void showCaption(std::string_view caption) = 0;
        virtual bool clickable() const = 0;
        virtual void setClickable(bool clickable) = 0;
    };
    class Native;

    TButton(TForm& owner, const ButtonProperties& properties);

    template <class Form>
    TButton(Form& owner, const ButtonProperties& properties, ButtonClickHandler<Form> onClick)
        : TButton(owner, properties)
    {
        if (onClick != nullptr) {
            setOnClick([&owner, onClick](TObject* sender) { (owner.*onClick)(sender); });
        }
    }

    ~TButton() override;

    // UTF-8.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    // A disabled button is greyed and takes no click.
    bool enabled() const { return window_->clickable(); }
    void setEnabled(bool enabled) { window_->setClickable(enabled); }

    void setOnClick(TNotifyEvent handler);

    // What the back end calls on a click: runs the click handler through the application's
    // dispatchEvent, so that a failure in it is shown and never reaches the platform's loop.
    void click();

    // The back end's own control, where its type is known: in the back end and its tests.
    template <class Self = TButton>
    typename Self::Native& native() const { return static_cast<typename Self::Native&>(*window_); }

private:
    TApplication& application_;
    std::string caption_;
    TNotifyEvent onClick_;
    std::unique_ptr<Window> window_;
};

}  // namespace ugf2sgf::toolkit
