#include "toolkit/application.h"

namespace ugf2sgf::toolkit {

std::optional<std::string> whatOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& shown) {
        return shown.what();
    } catch (...) {
        return "Unknown failure";
    }
}

TApplication::~TApplication()
{
    mainForm_ = nullptr;
    while (!forms_.empty()) {
        forms_.pop_back();
    }
}

void TApplication::dispatchEvent(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        // Showing a failure can itself fail (the box and the message need memory); the platform
        // must not see that either.
        try {
            handleException(std::current_exception());
        } catch (...) {
        }
    }
}

}  // namespace ugf2sgf::toolkit
