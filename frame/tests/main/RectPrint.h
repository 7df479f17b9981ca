// How failed expectations print a rectangle; one definition for every fixture of the folder.
#pragma once

#include <ostream>

#include "platform/wintypes.h"

inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
