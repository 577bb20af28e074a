#include "toolkit/back_end.h"

#include "toolkit/win32/native.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {

// The icon is the form class's; the common controls are the session's.
void prepareApplication() {}

// Windows shows a form's caption on its taskbar button; the title is the error box's caption.
void showTitle(TForm& /*mainForm*/, std::string_view /*title*/) {}

void runLoop(TForm& mainForm)
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (mainForm.native().takeMessage(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void postQuit()
{
    PostQuitMessage(0);
}

void releaseMouseCapture()
{
    ReleaseCapture();
}

void showBox(BoxIcon icon, std::string_view caption, std::string_view text)
{
    // Owned by the active window, which it disables while it is open; with none (a failure before
    // the main form is shown) every window of the program is disabled instead.
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, win32::shownWide(text).c_str(), win32::shownWide(caption).c_str(),
                MB_OK | (icon == BoxIcon::stop ? MB_ICONSTOP : MB_ICONINFORMATION) |
                    (owner == nullptr ? MB_TASKMODAL : 0));
}

}  // namespace ugf2sgf::toolkit
