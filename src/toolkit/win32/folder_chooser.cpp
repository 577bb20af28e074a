#include "toolkit/folder_chooser.h"

#include <windows.h>
#include <shobjidl.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "toolkit/win32/wide_text.h"

namespace ugf2sgf::toolkit {
namespace {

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

std::wstring absoluteFolder(std::string_view folder)
{
    const std::wstring given = wideText(folder);
    const DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    return full;
}

}  // namespace

std::optional<std::string> chooseFolder(std::string_view caption, std::string_view startFolder)
{
    const ComSession com;
    IFileOpenDialog* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&made)))) {
        throw std::runtime_error("Cannot open the folder chooser");
    }
    const ComPointer<IFileOpenDialog> dialog(made);
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(wideText(caption).c_str());
    IShellItem* start = nullptr;
    if (SUCCEEDED(SHCreateItemFromParsingName(absoluteFolder(startFolder).c_str(), nullptr, IID_PPV_ARGS(&start)))) {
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
    return utf8Text(ownedPath.get());
}

}  // namespace ugf2sgf::toolkit
