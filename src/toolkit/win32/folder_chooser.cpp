/*
 * Shows the shell's folder picker and returns the chosen folder's file-system path as UTF-8. It
 * returns nothing when the user cancels or a later step fails. COM is started for the call, and
 * owning pointers release each COM object and the returned path on every return. Only a failure to
 * make the dialog throws.
 */
#include "toolkit/folder_chooser.h"

#include <windows.h>
#include <shobjidl.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/win32/paths.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {
namespace {

// Release runs on scope exit, so each early return below gives back what was acquired so far.
struct ComReleaser {
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};
template <class Interface>
using ComPointer = std::unique_ptr<Interface, ComReleaser>;

struct TaskMemoryFreer {
    void operator()(wchar_t* text) const noexcept { CoTaskMemFree(text); }
};

// COM for the dialog, on this thread, for as long as the chooser is open.
class ComSession {
public:
    // started_ records whether this call's CoInitializeEx succeeded, also where COM was already
    // started on the thread; only then is it balanced with CoUninitialize.
    ComSession() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ComSession(const ComSession&) = delete;
    ComSession& operator=(const ComSession&) = delete;
    ~ComSession()
    {
        if (started_) {
            CoUninitialize();
        }
    }

private:
    bool started_;
};

}  // namespace

std::optional<std::string> chooseFolder(std::string_view caption, std::string_view startFolder)
{
    // Declared first, so COM stays up until every COM pointer below is released.
    const ComSession com;
    IFileOpenDialog* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&made)))) {
        throw std::runtime_error("Cannot open the folder chooser");
    }
    const ComPointer<IFileOpenDialog> dialog(made);
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // The dialog's own options are kept, and folders only, file-system paths only and existing
    // paths only are added.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(win32::shownWide(caption).c_str());
    const std::wstring startPath = win32::fullPath(win32::shownWide(startFolder).c_str());
    IShellItem* start = nullptr;
    // A start folder the shell cannot parse leaves the dialog at its own default folder.
    if (SUCCEEDED(SHCreateItemFromParsingName(startPath.c_str(), nullptr, IID_PPV_ARGS(&start)))) {
        const ComPointer<IShellItem> startItem(start);
        dialog->SetFolder(startItem.get());
    }
    if (FAILED(dialog->Show(GetActiveWindow()))) {
        return std::nullopt;  // cancelled
    }
    IShellItem* result = nullptr;
    if (FAILED(dialog->GetResult(&result))) {
        return std::nullopt;
    }
    const ComPointer<IShellItem> chosen(result);
    wchar_t* path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        return std::nullopt;
    }
    const std::unique_ptr<wchar_t, TaskMemoryFreer> ownedPath(path);
    return win32::shownUtf8(ownedPath.get());
}

}  // namespace ugf2sgf::toolkit
