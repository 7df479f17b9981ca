// CDlgShowAllLog (template 1003, "日志窗口"): the all-log window, a whole trade log (CDlgLogUI)
// with today's stored lines and every new one. It is made hidden by the first trade tip, shown on
// request and only hidden when closed. When a trade account logs in (58007055) today's lines
// are read again, so that the lines of that account show too.
//
// Threads: the user-interface thread; OnVekoNotify runs on the normal centre's workers and only
// posts AllLogReloadMsg to the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

namespace zrtools {

class CDlgLogUI;

// Posted by the trade side once a trade account has logged in.
inline constexpr std::uint32_t TradeLoggedInMsg = 58007055;

class CDlgShowAllLog : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int TemplateId = 1003;
    static constexpr UINT AllLogReloadMsg = 2025;

    CDlgShowAllLog();
    ~CDlgShowAllLog() override;

    static const platform::DialogTemplate& Template();
    bool CreateOn(HWND parent);

    // The line on the log pages; with an account it is stored once in today's file.
    void AddEntry(int type, const std::wstring& text, const Json::Value& account);
    // Empties the pages, reads today's lines again and the history page's day.
    void ReloadToday();
    // The component stops: no more log-in notices.
    void DropMessages();

    // Null when it could not be made.
    CDlgLogUI* LogUI() const { return m_logUI.get(); }

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnReload(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void AddTodaysLines();

    std::unique_ptr<CDlgLogUI> m_logUI;
};

}  // namespace zrtools
