// CDlgCycleReportTimeSet (template 12002, "循环报价时间设定"): the period of the page desktop's
// cycle report, in seconds, and whether it cycles. "开始循环" stores the typed period (its
// leading digits, saturated at INT_MAX) with cycling on when it is above 0; "停止循环" (also Esc,
// Enter and the close box) stores cycling off with the period as it was loaded. Both post
// MsgGlobalOptionChanged and close; without the option service they only close.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"

namespace zrtools {

inline constexpr const wchar_t* CycleReportOnKey = L"内容窗口.K线/走势/报价循环报价";
inline constexpr const wchar_t* CycleReportPeriodKey = L"内容窗口.K线/走势/报价循环报价.时间间隔";

// The leading ASCII digits of a text as a number, 0 without any, INT_MAX past it.
int LeadingNumber(const std::wstring& text);

class CDlgCycleReportTimeSet : public CDialog {
public:
    static constexpr int TemplateId = 12002;
    static constexpr int PeriodEditId = 20041;

    explicit CDlgCycleReportTimeSet(CWnd* parent = nullptr);

    static const platform::DialogTemplate& Template();
    const std::wstring& PeriodText() const { return m_period; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnStart();
    DECLARE_MESSAGE_MAP()

private:
    // Both keys written, the tree saved and the change announced; false without the service.
    void Store(bool on, int period);

    std::wstring m_period;
    int m_loadedPeriod { 0 };
};

}  // namespace zrtools
