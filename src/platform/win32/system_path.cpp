#include "platform/win32/system_path.h"

#include "platform/win32/paths.h"
#include "platform/win32/wide_text.h"

#include <algorithm>

namespace ugf2sgf::platform {
namespace {

bool isDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

std::optional<std::wstring> systemPath(std::string_view utf8Path)
{
    auto wide = win32::wideFromUtf8(utf8Path);
    if (!wide) {
        return std::nullopt;
    }
    std::ranges::replace(*wide, L'/', L'\\');
    if (wide->starts_with(LR"(\\?\)") || wide->starts_with(LR"(\\.\)")) {
        return wide;
    }
    // The root that the rest of the path goes on from, and where that rest starts.
    std::wstring root;
    std::size_t rest = 0;
    if (wide->starts_with(LR"(\\)")) {
        // "\\server\share\...": the server and the share are the root.
        std::size_t end = wide->find(L'\\', 2);
        end = end == std::wstring::npos ? wide->size() : wide->find(L'\\', end + 1);
        end = end == std::wstring::npos ? wide->size() : end;
        root = LR"(\\?\UNC\)" + wide->substr(2, end - 2);
        rest = end;
    } else {
        std::wstring base;
        if (wide->size() >= 2 && isDriveLetter((*wide)[0]) && (*wide)[1] == L':') {
            // "X:\..." starts at the drive's root, "X:..." in that drive's working folder.
            base = wide->size() >= 3 && (*wide)[2] == L'\\' ? wide->substr(0, 3) : win32::fullPath(wide->substr(0, 2).c_str());
            rest = 2;
        } else if (wide->starts_with(L'\\')) {
            base = win32::fullPath(L"\\");  // the working folder's drive
        } else {
            base = win32::fullPath(L".");
        }
        if (base.empty()) {
            return std::nullopt;
        }
        while (base.size() > 3 && base.ends_with(L'\\')) {
            base.pop_back();
        }
        root = base.starts_with(LR"(\\?\)") ? base
            : base.starts_with(LR"(\\)")    ? LR"(\\?\UNC\)" + base.substr(2)
                                            : LR"(\\?\)" + base;
        if (root.ends_with(L'\\')) {
            root.pop_back();
        }
    }
    // The names that follow are kept as they are, trailing dots and spaces included; only "."
    // and ".." and doubled separators are resolved, as the system would.
    std::wstring path = root;
    const std::size_t rootSize = path.size();
    for (std::size_t start = rest; start < wide->size();) {
        std::size_t end = wide->find(L'\\', start);
        end = end == std::wstring::npos ? wide->size() : end;
        const std::wstring_view name = std::wstring_view(*wide).substr(start, end - start);
        if (name == L"..") {
            if (path.size() > rootSize) {
                path.resize(path.rfind(L'\\'));
            }
        } else if (!name.empty() && name != L".") {
            path += L'\\';
            path += name;
        }
        start = end + 1;
    }
    if (path.size() == rootSize) {
        path += L'\\';  // a root itself: "\\?\C:\"
    }
    return path;
}

}  // namespace ugf2sgf::platform
