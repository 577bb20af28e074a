/*
 * Hands out std::cout and std::cerr unchanged as the program's streams.
 */
#include "platform/standard_streams.h"

#include <iostream>

namespace ugf2sgf::platform {

std::ostream& standardOutput()
{
    return std::cout;
}

std::ostream& standardError()
{
    return std::cerr;
}

}  // namespace ugf2sgf::platform
