#include "toolkit/label.h"

#include <stdexcept>

#include "toolkit/form.h"
#include "toolkit/win32/native.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {

std::unique_ptr<TLabel::Window> makeLabelWindow(TForm& owner, const LabelProperties& properties)
{
    return std::make_unique<TLabel::Native>(owner, properties);
}

TLabel::Native::Native(TForm& owner, const LabelProperties& properties)
{
    const DesignScale scale = owner.scale();
    const ControlBounds& bounds = properties.bounds;
    // Plain text: no "&" is taken as an accelerator's mark.
    window_.reset(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, scale(bounds.left),
                                  scale(bounds.top), scale(bounds.width), scale(bounds.height),
                                  owner.native().handle(), nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!window_) {
        throw std::runtime_error("Cannot create a label");
    }
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    HFONT font = owner.native().font();
    if (!properties.parentFont) {
        ownFont_ = makeFont(properties.font, scale);
        font = ownFont_.get();
        textColour_ = fixedColour(properties.font);
    }
    SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void TLabel::Native::showCaption(std::string_view caption)
{
    const std::wstring shown = win32::shownWide(caption);
    HDC context = GetDC(window_.get());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window_.get(), WM_GETFONT, 0, 0));
    HGDIOBJ before = SelectObject(context, font);
    SIZE extent{};
    GetTextExtentPoint32W(context, shown.c_str(), static_cast<int>(shown.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, before);
    ReleaseDC(window_.get(), context);
    // The parent repaints what a shorter text uncovers.
    SetWindowPos(window_.get(), nullptr, 0, 0, extent.cx, metrics.tmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(window_.get(), shown.c_str());
}

}  // namespace ugf2sgf::toolkit
