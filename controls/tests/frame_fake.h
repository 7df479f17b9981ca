// A user-interface frame service for the control tests whose main window the test sets.
#pragma once

#include <map>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/UIFrameI.h"

namespace frametest {

class FakeFrame : public Veko::Kernel::ServiceInterface, public Veko::Interface::UIFrameI {
public:
    FakeFrame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}
    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override {}
    void PostDeferredCall(std::uint32_t) override {}
    HWND GetMainWnd() override { return main; }

    HWND main;
};

}  // namespace frametest
