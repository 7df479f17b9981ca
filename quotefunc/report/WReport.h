// CWReport: the content window of type "ReportChart", the quote report a page embeds. A thin
// shell around its display object CDCReport: it creates it from the creation parameters and
// hands it the content-window operations, the named commands and the "Function" commands.
// Every operation does nothing once the display object is gone (after PreDestroy).
//
// Threads: the user-interface thread.
#pragma once

#include <memory>
#include <string>

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

class CDCReport;

class CWReport : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    explicit CWReport(const Veko::Interface::ContentWindowParams& params);
    ~CWReport() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Null: the grid window belongs to the display object; callers take GetParent.
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    // The rectangle of the last Move; all zero without a display object.
    RECT GetRect() override;

    // The "Function" commands; always a null value.
    Json::Value Do(const Json::Value& input) override;

    // "UpdateState" activates only with "State" exactly "Active".
    static bool StateIsActive(const TextMap& params);
    // "ReportFontExpand" enlarges only with "Expand" exactly "true".
    static bool ExpandRequested(const Json::Value& command);

    CDCReport* Report() const { return report.get(); }
    bool InChildFrame() const { return inChildFrame; }

private:
    HWND parentWnd {};
    bool inChildFrame { false };
    std::unique_ptr<CDCReport> report;
};

}  // namespace zrfunc
