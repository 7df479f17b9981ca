// CWTReport: the content window of type "OptionTReportChart", the option T-quote a page hosts.
// A thin shell around its dialog CDlgTReport (template 4005), made with the window under the
// page window it names (a child window cannot be made without a parent here) and placed by the
// page through SetParent, Move and Show: it hands the dialog the content-window operations, turns the page's commands
// into the dialog's window messages ("NewParam" 1027 posted, "SaveParam" 1028 sent,
// "UpdateState" 1031 posted) and answers the "Function" commands of menus, keys and other
// windows. The dialog holds a counted handle back to this window; PreDestroy breaks that cycle.
// Every operation does nothing (or answers empty) without a dialog.
//
// Threads: the user-interface thread.
#pragma once

#include <memory>

#include "options/tquote/DlgTReport.h"
#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "shell/DialogContentWindow.h"

namespace zrfunc {

class CWTReport : public DialogContentWindow<CDlgTReport> {
public:
    // Reads "PageHwnd" and "InChildFrame" (decimal; a missing, empty or non-numeric one is 0).
    explicit CWTReport(const Veko::Interface::ContentWindowParams& params);

    void Redraw() override;
    // Leaves the notifier, lets the window's handles go and clears the dialog's handle back.
    void PreDestroy(const TextMap& params) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;

    // "ToLastPage", "ToFirstPage", "NextStock", "PrevStock", "ChangeStock" (answering
    // {"Result"}) and "Linkage"; a null value for the others and without a dialog.
    Json::Value Do(const Json::Value& input) override;

    HWND PageWindow() const { return m_pageWnd; }
    CDlgTReport* Dialog() const { return m_dialog.get(); }

private:
    // "NextStock" and "PrevStock": the call grid pages, the others follow its active row.
    void PageStocks(int direction);
    Json::Value ChangeStock(const Json::Value& input);
    void Linkage(const Json::Value& input);

    HWND m_pageWnd {};
};

}  // namespace zrfunc
