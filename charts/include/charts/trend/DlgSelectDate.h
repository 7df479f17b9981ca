// The date picker "选择日期" (template 4009): a month calendar (4003) with "确定" and "取消".
// After OK the chosen date holds the calendar's selection; after Cancel it is left as it was.
//
// User-interface thread only.
#pragma once

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"

namespace zrgraph {

inline constexpr UINT SelectDateTemplateId = 4009;

class CDlgSelectDate : public CDialogEx {
public:
    static constexpr int IdCalendar = 4003;

    explicit CDlgSelectDate(CWnd* parent = nullptr);
    ~CDlgSelectDate() override;

    const SYSTEMTIME& ChosenDate() const { return m_chosen; }
    CMonthCalCtrl& Calendar() { return m_calendar; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnOKClicked();
    DECLARE_MESSAGE_MAP()

private:
    CMonthCalCtrl m_calendar;
    SYSTEMTIME m_chosen {};
};

}  // namespace zrgraph
