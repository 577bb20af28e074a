#pragma once

#include <unistd.h>

#include <utility>

namespace ugf2sgf::platform {

// Owns one open file descriptor (the platform layer's own; nothing above it sees descriptors).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            closeIfOpen();
            fd_ = other.release();
        }
        return *this;
    }
    ~FileDescriptor() { closeIfOpen(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Closes now, so that a failure the file system reports only at close is seen.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    void closeIfOpen()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int fd_;
};

}  // namespace ugf2sgf::platform
