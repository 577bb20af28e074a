#include "platform/file_content.h"

#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ugf2sgf::platform {

FileRead readWholeFile(const std::string& path, std::size_t sizeLimit)
{
    // O_NONBLOCK: a FIFO put in a record's place must not hang the batch on its open.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {ReadOutcome::cannotOpen, {}};
    }
    const auto fileSize = static_cast<std::size_t>(status.st_size);
    if (fileSize > sizeLimit) {
        return {ReadOutcome::tooLarge, {}};
    }

    FileRead read{ReadOutcome::read, {}};
    FileContent& content = read.content;
    // Not cleared first: only the bytes that the reads fill are ever looked at.
    content.bytes_ = std::make_unique_for_overwrite<char[]>(fileSize);
    while (content.size_ < fileSize) {
        const ssize_t got = ::read(file.get(), content.bytes_.get() + content.size_, fileSize - content.size_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {ReadOutcome::cannotOpen, {}};
        }
        if (got == 0) {
            break;  // the file shrank since fstat: keep what is there
        }
        content.size_ += static_cast<std::size_t>(got);
    }
    return read;
}

}  // namespace ugf2sgf::platform
