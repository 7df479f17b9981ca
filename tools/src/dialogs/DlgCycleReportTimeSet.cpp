#include "tools/dialogs/DlgCycleReportTimeSet.h"

#include <climits>

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/util/JsonGetters.h"
#include "tools/shell/QuoteOptions.h"

namespace zrtools {

int LeadingNumber(const std::wstring& text)
{
    long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        value = value * 10 + (c - L'0');
        // The frame's timer takes the whole range; a longer text must not wrap into another period.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

BEGIN_MESSAGE_MAP(CDlgCycleReportTimeSet, CDialog)
    ON_BN_CLICKED(IDOK, OnStart)
END_MESSAGE_MAP()

CDlgCycleReportTimeSet::CDlgCycleReportTimeSet(CWnd* parent)
{
    InitModalIndirect(&Template(), parent);
    if (!GlobalOptions()) return;
    m_loadedPeriod = JsonGetInt(QuoteOptions(), CycleReportPeriodKey, 5);
    m_period = std::to_wstring(m_loadedPeriod);
}

const platform::DialogTemplate& CDlgCycleReportTimeSet::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 180, 53, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"循环报价时间设定").Font(L"宋体", 11);
        t.Control(-1, L"Static", L"请输入秒数：", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 55, 12);
        t.Control(PeriodEditId, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL,
                  66, 8, 104, 14);
        t.Control(IDOK, L"Button", L"开始循环", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 30, 31, 55, 16);
        t.Control(IDCANCEL, L"Button", L"停止循环", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 96, 31, 55, 16);
        return t;
    }();
    return dialog;
}

BOOL CDlgCycleReportTimeSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(PeriodEditId, m_period.c_str());
    return TRUE;
}

// Enter reaches the default button, 停止循环.
void CDlgCycleReportTimeSet::OnOK() { OnCancel(); }

void CDlgCycleReportTimeSet::OnStart()
{
    CString typed;
    GetDlgItemText(PeriodEditId, typed);
    m_period = typed.GetString();
    const int period = LeadingNumber(m_period);
    Store(period > 0, period);
    EndDialog(IDOK);
}

void CDlgCycleReportTimeSet::OnCancel()
{
    Store(false, m_loadedPeriod);
    EndDialog(IDCANCEL);
}

void CDlgCycleReportTimeSet::Store(bool on, int period)
{
    const bool stored = ChangeQuoteOptions([&](Json::Value& section) {
        section[CycleReportOnKey] = on;
        section[CycleReportPeriodKey] = period;
    });
    if (stored) PostJsonMsg(Veko::Interface::MsgGlobalOptionChanged, Json::Value());
}

}  // namespace zrtools
