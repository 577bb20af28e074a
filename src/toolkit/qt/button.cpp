/*
 * Makes the Qt push button behind a TButton as a child of the form's native widget, placed at its
 * design bounds scaled to the screen.
 */
#include "toolkit/button.h"

#include "toolkit/qt/look.h"
#include "toolkit/qt/native.h"

namespace ugf2sgf::toolkit {

std::unique_ptr<TButton::Window> makeButtonWindow(TButton& button, TForm& owner, const ButtonProperties& properties)
{
    return std::make_unique<TButton::Native>(button, owner, properties);
}

TButton::Native::Native(TButton& button, TForm& owner, const ButtonProperties& properties)
    : QPushButton(&owner.native())
{
    const DesignScale scale = owner.scale();
    const ControlBounds& bounds = properties.bounds;
    setGeometry(scale(bounds.left), scale(bounds.top), scale(bounds.width), scale(bounds.height));
    if (!properties.parentFont) {
        // Without this call the button inherits the form's font.
        applyFont(*this, properties.font, QPalette::ButtonText, scale);
    }
    // A Qt click is forwarded to the TButton, which the lambda holds by reference.
    QObject::connect(this, &QPushButton::clicked, this, [&button] { button.click(); });
}

}  // namespace ugf2sgf::toolkit
