// CDlgShowTempLog (template 1004, "交易提示"): the passing trade tip at the bottom right of the main
// window. It shows the newest line alone for the display time ("显示交易提示时间" of the trade
// settings, 2 seconds when absent), longer while the pointer rests on it; "查看全部日志" shows the
// all-log window, "关闭" hides the tip and "不再提醒" turns trade tips off in the trade settings.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "tools/tradelog/DlgLog.h"

namespace zrtools {

inline constexpr const wchar_t* TradeTipSection = L"公共参数交易下单设置";
inline constexpr const wchar_t* TradeTipShownKey = L"显示交易提示";
inline constexpr const wchar_t* TradeTipSecondsKey = L"显示交易提示时间";

class CDlgShowTempLog : public CDialogEx {
public:
    static constexpr int TemplateId = 1004;
    static constexpr int AllLogButtonId = 1004;
    static constexpr int CloseButtonId = 8;
    static constexpr int NoMoreCheckId = 1005;
    static constexpr int PageId = 1001;
    static constexpr UINT_PTR HideTimer = 1;
    static constexpr UINT_PTR HoverTimer = 1004;
    static constexpr UINT HoverPeriod = 500;

    // Reads the display time and the check box from the trade settings.
    CDlgShowTempLog();

    static const platform::DialogTemplate& Template();
    bool CreateOn(HWND parent);

    void ShowEntry(int type, const std::wstring& text);

    CDlgLog& Page() { return m_page; }
    int DisplaySeconds() const { return m_displaySeconds; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnCloseClicked();
    afx_msg void OnAllLogClicked();
    afx_msg void OnNoMoreClicked();
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void RestartHideTimer();

    CDlgLog m_page;
    CButton m_allLogButton;
    CButton m_closeButton;
    CButton m_noMoreCheck;
    int m_displaySeconds { 2 };
    int m_noMore { 0 };
};

}  // namespace zrtools
