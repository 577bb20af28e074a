#include "toolkit/screen.h"

#include "toolkit/win32/native.h"

namespace ugf2sgf::toolkit {
namespace {

// One cursor for the whole program, as there is one screen.
TCursor screenCursor = crDefault;

// The window under the pointer takes the cursor now, as it would on the pointer's next move, if
// it is one of the program's.
void refreshCursor()
{
    POINT pointer;
    if (!GetCursorPos(&pointer)) {
        return;
    }
    HWND under = WindowFromPoint(pointer);
    if (under == nullptr || GetWindowThreadProcessId(under, nullptr) != GetCurrentThreadId()) {
        return;
    }
    const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(pointer.x, pointer.y));
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
}

}  // namespace

HCURSOR cursorOverride()
{
    return screenCursor == crHourGlass ? LoadCursorW(nullptr, IDC_WAIT) : nullptr;
}

TCursor TScreen::cursor() const
{
    return screenCursor;
}

void TScreen::setCursor(TCursor cursor)
{
    screenCursor = cursor == crHourGlass ? crHourGlass : crDefault;
    refreshCursor();
}

}  // namespace ugf2sgf::toolkit
