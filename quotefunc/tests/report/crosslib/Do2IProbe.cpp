// A library of its own that, like a page of another component, finds a window's Function
// interface by dynamic_cast and runs a command through it. Its symbols are hidden but the two.
#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindowI.h"

extern "C" __attribute__((visibility("default"))) bool Do2IProbeOffers(Veko::Interface::ContentWindowI* window)
{
    return dynamic_cast<Veko::Interface::Do2I*>(window) != nullptr;
}

extern "C" __attribute__((visibility("default"))) bool Do2IProbeRun(Veko::Interface::ContentWindowI* window,
                                                                     const wchar_t* function)
{
    auto* commands = dynamic_cast<Veko::Interface::Do2I*>(window);
    if (!commands) return false;
    Json::Value command(Json::objectValue);
    command[L"Function"] = function;
    commands->Do(command);
    return true;
}
