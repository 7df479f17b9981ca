// CWCalendarSpreadReport: the content window of type "ArbCalendarSpreadReportChart", the
// calendar-spread report a page hosts. A thin shell around its dialog CDlgCalendarSpreadReport
// (template 4011), made under the page window it names and placed by the page through
// SetParent, Move and Show: it hands the dialog the content-window operations and turns the
// page's commands into the dialog's window messages ("NewParam" 1027, posted with "Async" "true"
// and sent otherwise, then the guide tip "Arbitrage"; "UpdateState" 1031 posted). The dialog
// holds a counted handle back to this window; PreDestroy breaks that cycle. Every operation does
// nothing (or answers empty) without a dialog.
//
// Threads: the user-interface thread.
#pragma once

#include "options/spread/DlgCalendarSpreadReport.h"
#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "shell/DialogContentWindow.h"

namespace zrfunc {

class CWCalendarSpreadReport : public DialogContentWindow<CDlgCalendarSpreadReport> {
public:
    // Reads "PageHwnd" (decimal; a missing, empty or non-numeric one is 0).
    explicit CWCalendarSpreadReport(const Veko::Interface::ContentWindowParams& params);

    void Redraw() override;
    // Leaves the notifier, lets the window's handles go, runs the dialog's destroy step and
    // clears the dialog's handle back.
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    // The report's cell or tab menu after the page's rows.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;

    // Null for every function.
    Json::Value Do(const Json::Value& input) override;

    CDlgCalendarSpreadReport* Report() const { return m_dialog.get(); }
};

}  // namespace zrfunc
