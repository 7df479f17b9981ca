#include "tools/shell/ToolsMakers.h"

#include <mutex>

#include "tools/tradelog/LogUISvc.h"

namespace zrtools {

namespace {

std::mutex g_toolsMakersLock;

// The parts this library holds so far.
ToolsMakers LibraryMakers()
{
    ToolsMakers makers;
    makers.logUISvc = &MakeLogUISvc;
    return makers;
}

ToolsMakers g_toolsMakers = LibraryMakers();

}  // namespace

ToolsMakers GetToolsMakers()
{
    std::lock_guard guard(g_toolsMakersLock);
    return g_toolsMakers;
}

void SetToolsMakers(const ToolsMakers& makers)
{
    std::lock_guard guard(g_toolsMakersLock);
    g_toolsMakers = makers;
}

}  // namespace zrtools
