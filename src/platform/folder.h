#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace ugf2sgf::platform {

// An open folder, held while it lives. Files and folders inside it are reached relative to it,
// never by a path from the working directory: what a save touches is inside the folder that was
// opened even when a name on the way is changed meanwhile, and a folder may lie deeper than a path
// can name (4,096 bytes on Linux): the tree walk opens each folder inside its parent, records are
// read and outputs saved inside their folders. The folder itself need not be readable, only entered.
class Folder {
public:
    // The folder at path, reached as the path names it (links in it are followed); a path of any
    // length. An empty path names the working folder.
    explicit Folder(const std::string& path);
    // The folder `name` inside parent, one name of the parent's listing; never reached through a
    // link: a link in its place, or anything else that is not a folder, is not opened.
    Folder(const Folder& parent, std::string_view name);

    Folder(Folder&&) noexcept;
    Folder& operator=(Folder&&) noexcept;
    ~Folder();

    // False when the folder could not be opened (missing, not a folder, a link where none may be,
    // no permission to enter it, or a parent that is not open itself).
    bool opened() const { return native_ != nullptr; }
    // Why it could not be opened, as the system said; nothing while it is open.
    std::error_code error() const { return error_; }

    // Makes the folder `name` inside this one, unless something has that name already (which
    // gives no error: whether it is a folder shows when it is opened). The error is why it could
    // not be made, as the system said.
    std::error_code createFolder(std::string_view name) const;

    // The system's handle, for the platform's implementations alone.
    class Native;
    const Native* native() const { return native_.get(); }

private:
    std::unique_ptr<Native> native_;
    std::error_code error_;
};

}  // namespace ugf2sgf::platform
