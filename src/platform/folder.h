#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace ugf2sgf::platform {

// An open folder, held while it lives. Files inside it are reached relative to it, never again by
// a path from the working folder, so that what a save touches is inside the folder that was opened
// even when a name on the way is changed meanwhile.
class Folder {
public:
    // The folder at path, as the path names it (links on the way are followed). An empty path
    // names the working folder.
    explicit Folder(const std::string& path);
    // The folder `name` inside parent, never reached through a link: a link in its place, or
    // anything else that is not a folder, is not opened.
    Folder(const Folder& parent, std::string_view name);

    Folder(Folder&&) noexcept;
    Folder& operator=(Folder&&) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    // False when the folder could not be opened (missing, not a folder, a link where none may be,
    // no permission to enter it, or a parent that is not open itself).
    bool opened() const { return native_ != nullptr; }
    // Why it could not be opened, as the system said; nothing while it is open.
    std::error_code error() const { return error_; }

    // The system's handle, for the platform's implementations alone.
    class Native;
    const Native* native() const { return native_.get(); }

private:
    std::unique_ptr<Native> native_;
    std::error_code error_;
};

}  // namespace ugf2sgf::platform
