#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

// The failures the tool can meet, each with its fixed message (UTF-8; a file name in a message
// is inserted as its bytes). They are shown to the user with "." appended.
namespace ugf2sgf {

class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::error_code reason = {})
        : message_(std::move(message)), reason_(reason)
    {
    }
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // Why the system refused, where it said so; the message itself never shows it.
    const std::error_code& reason() const noexcept { return reason_; }

private:
    std::string message_;
    std::error_code reason_;
};

// A failure that is deliberately not shown.
class EAbort : public Exception {
public:
    EAbort();
};

// An input record that cannot be opened for reading.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(std::string_view fileName, std::error_code reason = {});
};

// An output file that cannot be created or replaced.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(std::string_view fileName, std::error_code reason = {});
};

// Fewer bytes could be written than the text holds.
class EWriteError : public Exception {
public:
    explicit EWriteError(std::error_code reason = {});
};

// A record text larger than the record text buffer can take.
class EInvalidOperation : public Exception {
public:
    explicit EInvalidOperation(std::error_code reason = {});
};

// Memory ran out while a record was loaded or converted.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory();
};

// The text the user sees for a failure: its message with "." appended, always.
std::string displayText(const Exception& failure);

}  // namespace ugf2sgf
