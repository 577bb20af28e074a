#pragma once

#include <string>

namespace ugf2sgf::testing {

// The message of the Failure that action throws, or "(no failure)" when it throws none; a failure
// of any other class goes on to the caller.
template <class Failure, class Action>
std::string messageOf(Action&& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "(no failure)";
}

}  // namespace ugf2sgf::testing
