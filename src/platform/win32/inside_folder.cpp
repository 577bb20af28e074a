/*
 * Reaches entries by name relative to an open folder's handle through ntdll's NtCreateFile and
 * NtSetInformationFile, which take a root handle where the Win32 calls take a whole path. The
 * three ntdll calls are looked up on first use by ntCalls. openInside and renameInside report
 * ERROR_CALL_NOT_IMPLEMENTED when one they need is missing, and succeeded turns each NT status
 * into a Win32 last error. removeWhenClosed and isFolderAndNotLink work on a handle already open,
 * with Win32 calls alone.
 */
#include "platform/win32/inside_folder.h"

#include <cstring>
#include <memory>

#include "platform/win32/links.h"

namespace ugf2sgf::platform {
namespace {

using NtCreateFileCall = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                          ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
using NtSetInformationFileCall = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
using RtlNtStatusToDosErrorCall = ULONG(NTAPI*)(NTSTATUS);

// ntdll is in every process; its calls are looked up once.
struct NtCalls {
    NtCalls()
    {
        // A call that is not found stays null, and openInside and renameInside test for that
        // before using it.
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        createFile = reinterpret_cast<NtCreateFileCall>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtCreateFile")));
        setInformationFile = reinterpret_cast<NtSetInformationFileCall>(
            reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtSetInformationFile")));
        statusToError = reinterpret_cast<RtlNtStatusToDosErrorCall>(
            reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlNtStatusToDosError")));
    }
    NtCreateFileCall createFile;
    NtSetInformationFileCall setInformationFile;
    RtlNtStatusToDosErrorCall statusToError;
};

const NtCalls& ntCalls()
{
    // Built on the first call and only once, even when threads race, by the language's rule for
    // local statics.
    static const NtCalls calls;
    return calls;
}

// Sets the last error from the status; true when the status says success.
bool succeeded(NTSTATUS status)
{
    // This is NT_SUCCESS: success and informational codes are zero or above, while warnings and
    // errors are negative.
    if (status >= 0) {
        return true;
    }
    ::SetLastError(ntCalls().statusToError(status));
    return false;
}

}  // namespace

HANDLE openInside(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG share, ULONG disposition,
                  ULONG options)
{
    const NtCalls& calls = ntCalls();
    if (calls.createFile == nullptr || calls.statusToError == nullptr) {
        ::SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return INVALID_HANDLE_VALUE;
    }
    // With no separator, the name is one entry straight inside folder. The cap keeps the byte
    // length within UNICODE_STRING's USHORT: 32767 × 2 = 65534.
    if (name.empty() || name.size() > 32767 || name.find_first_of(L"\\/") != std::wstring_view::npos) {
        ::SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    UNICODE_STRING objectName{};
    objectName.Buffer = const_cast<PWSTR>(name.data());
    objectName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    objectName.MaximumLength = objectName.Length;
    OBJECT_ATTRIBUTES attributes;
    // The name is resolved from folder's handle, not from any path, and matched without regard to
    // case, as Win32 names are.
    InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE file = nullptr;
    // FILE_SYNCHRONOUS_IO_NONALERT requires SYNCHRONIZE access, so both are added whatever the
    // caller passes.
    const NTSTATUS status = calls.createFile(&file, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                                             share, disposition, options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    return succeeded(status) ? file : INVALID_HANDLE_VALUE;
}

bool renameInside(HANDLE file, HANDLE folder, std::wstring_view name)
{
    const NtCalls& calls = ntCalls();
    if (calls.setInformationFile == nullptr || calls.statusToError == nullptr) {
        ::SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring_view::npos) {
        ::SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    // The name follows the fixed part of the information, as the system lays it out.
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    // For example, a 5-character name takes 10 bytes after FileName's offset. The extra wchar_t
    // allocated past size is not counted in the length passed, and stays zero because make_unique
    // zero-fills the array.
    const std::size_t size = offsetof(FILE_RENAME_INFORMATION, FileName) + nameBytes;
    const auto buffer = std::make_unique<std::byte[]>(size + sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.get());
    info->ReplaceIfExists = TRUE;
    // As in openInside, the new name is taken relative to folder's handle.
    info->RootDirectory = folder;
    info->FileNameLength = static_cast<ULONG>(nameBytes);
    std::memcpy(info->FileName, name.data(), nameBytes);
    IO_STATUS_BLOCK io{};
    return succeeded(calls.setInformationFile(file, &io, info, static_cast<ULONG>(size), FileRenameInformation));
}

bool removeWhenClosed(HANDLE file)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

bool isFolderAndNotLink(HANDLE folder)
{
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandleEx(folder, FileAttributeTagInfo, &tag, sizeof tag)) {
        return false;
    }
    // The attributes and tag go where a search result carries them, so isLink's rule applies to
    // the open handle too, including that a reparse point with no tag counts as a link.
    WIN32_FIND_DATAW asFound{};
    asFound.dwFileAttributes = tag.FileAttributes;
    asFound.dwReserved0 = tag.ReparseTag;
    return (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !isLink(asFound);
}

}  // namespace ugf2sgf::platform
