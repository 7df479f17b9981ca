// CWTReport: the content window of type "OptionTReportChart", the option T-quote a page hosts.
// It keeps the page window it was made for; its display dialog (template 4005) comes with the
// option windows' part of the library, so until then it holds none and placing or showing it
// does nothing.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

class CWTReport : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    // Reads only "PageHwnd": a missing, empty or non-numeric one gives no page window.
    explicit CWTReport(const Veko::Interface::ContentWindowParams& params);
    ~CWTReport() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    // Leaves the notifier and lets the window's handle to itself go.
    void PreDestroy(const TextMap& params) override;

    // The "Function" commands; a null value.
    Json::Value Do(const Json::Value& input) override;

    HWND PageWindow() const { return m_pageWnd; }

private:
    HWND m_pageWnd {};
};

}  // namespace zrfunc
