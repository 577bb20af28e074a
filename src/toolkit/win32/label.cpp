/*
 * Makes labels as Win32 static children, whose colours the form sets from the text colour kept
 * here. Showing a caption first sizes the label to the caption's extent in its font, then sets the
 * text.
 */
#include "toolkit/label.h"

#include "toolkit/form.h"
#include "toolkit/win32/native.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {

std::unique_ptr<TLabel::Window> makeLabelWindow(TForm& owner, const LabelProperties& properties)
{
    return std::make_unique<TLabel::Native>(owner, properties);
}

// Plain text: no "&" is taken as an accelerator's mark.
TLabel::Native::Native(TForm& owner, const LabelProperties& properties)
    : window_(makeControl(owner, L"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, properties.bounds,
                          properties.parentFont ? nullptr : &properties.font, ownFont_, this, "Cannot create a label")),
      textColour_(properties.parentFont ? std::nullopt : fixedColour(properties.font))
{
}

void TLabel::Native::showCaption(std::string_view caption)
{
    const std::wstring shown = win32::shownWide(caption);
    HDC context = GetDC(window_.get());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window_.get(), WM_GETFONT, 0, 0));
    HGDIOBJ before = SelectObject(context, font);
    SIZE extent{};
    // Measured with the control's own font selected, the one makeControl gave it. The context's
    // earlier object is put back before release.
    GetTextExtentPoint32W(context, shown.c_str(), static_cast<int>(shown.size()), &extent);
    TEXTMETRICW metrics{};
    // Height is the font's full cell height, tmHeight, so one line fits; width is the text's
    // extent alone.
    GetTextMetricsW(context, &metrics);
    SelectObject(context, before);
    ReleaseDC(window_.get(), context);
    // The parent repaints what a shorter text uncovers.
    SetWindowPos(window_.get(), nullptr, 0, 0, extent.cx, metrics.tmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Set after the resize, so the new text is drawn within the new bounds.
    SetWindowTextW(window_.get(), shown.c_str());
}

}  // namespace ugf2sgf::toolkit
