#pragma once

#include <QPushButton>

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

// A push button. Its click runs its click handler through the application's dispatchEvent, so a
// failure in the handler is shown by the application and never reaches Qt.
class TButton : public QPushButton {
public:
    TButton(TForm& owner, const ButtonProperties& properties);

    template <class Form>
    TButton(Form& owner, const ButtonProperties& properties, ButtonClickHandler<Form> onClick)
        : TButton(owner, properties)
    {
        if (onClick != nullptr) {
            setOnClick([&owner, onClick](TObject* sender) { (owner.*onClick)(sender); });
        }
    }

    // UTF-8.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    int tabOrder() const { return tabOrder_; }

    void setOnClick(TNotifyEvent handler);

private:
    TApplication& application_;
    std::string caption_;
    int tabOrder_;
    TNotifyEvent onClick_;
};

}  // namespace ugf2sgf::toolkit
