#include "charts/trend/DlgSelectDate.h"

#include "platform/afx/afxmsg.h"
#include "platform/winuser_controls.h"
#include "platform/commctrl_datetime.h"
#include "platform/windlg.h"

namespace zrgraph {

namespace {

const platform::DialogTemplate* SelectDateTemplate()
{
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(SelectDateTemplateId, 164, 154,
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t->Caption(L"选择日期").Font(L"宋体", 11);
        t->Control(CDlgSelectDate::IdCalendar, MONTHCAL_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 163, 128);
        t->Control(IDOK, L"BUTTON", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 29, 133, 50, 16);
        t->Control(IDCANCEL, L"BUTTON", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 84, 133, 50, 16);
        return t;
    }();
    return made;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSelectDate, CDialogEx)
    ON_BN_CLICKED(IDOK, OnOKClicked)
END_MESSAGE_MAP()

CDlgSelectDate::CDlgSelectDate(CWnd* parent) : CDialogEx(SelectDateTemplateId, parent)
{
    m_lpDialogTemplate = SelectDateTemplate();
}

CDlgSelectDate::~CDlgSelectDate() = default;

void CDlgSelectDate::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdCalendar, m_calendar);
}

void CDlgSelectDate::OnOKClicked()
{
    SYSTEMTIME chosen {};
    if (m_calendar.GetCurSel(&chosen)) m_chosen = chosen;
    CDialogEx::OnOK();
}

}  // namespace zrgraph
