#include "tools/alarms/DlgAlertList.h"

#include <cmath>
#include <map>

#include "controls/VKTCtrlConfig2.h"
#include "controls/VKUIFunctions.h"
#include "platform/commctrl_listview.h"
#include "platform/sound.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "tools/alarms/AlarmRecord.h"
#include "tools/alarms/AlarmWindowParts.h"
#include "tools/alarms/DlgAddAlertNormal.h"
#include "tools/shell/ZRToolsApp.h"

namespace zrtools {

namespace {

namespace Interface = Veko::Interface;

int ListScaled(double value) { return static_cast<int>(std::lround(value * GetDpiScaleX())); }

bool IsFired(const Json::Value& record)
{
    const std::wstring status = JsonGetWString(record, L"Status", L"");
    return status == L"24" || status == L"25";
}

struct Button {
    int id;
    const wchar_t* text;
};
constexpr Button Buttons[] = { { CDlgAlertList::StopSoundId, L"终止声音" },
                               { CDlgAlertList::TrendId, L"分时图" },
                               { CDlgAlertList::KLineId, L"K线图" },
                               { CDlgAlertList::SettingsId, L"设置" },
                               { CDlgAlertList::CloseId, L"关闭" } };

// The window the application object keeps: made on the desktop, refreshed before each showing.
class AlertListHolder final : public AlarmWindowHolder<CDlgAlertList, AlertListWindow> {
public:
    void ReloadList() override { m_dialog.Refresh(); }
};

}  // namespace

AlertListWindow* MakeAlertListWindow() { return new AlertListHolder; }

BEGIN_MESSAGE_MAP(CDlgAlertList, CCustomCaption2Dlg)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(CDlgAlertList::StopSoundId, OnStopSound)
    ON_BN_CLICKED(CDlgAlertList::TrendId, OnTrend)
    ON_BN_CLICKED(CDlgAlertList::KLineId, OnKLine)
    ON_BN_CLICKED(CDlgAlertList::SettingsId, OnSettings)
    ON_BN_CLICKED(CDlgAlertList::CloseId, OnClose)
    ON_NOTIFY(NM_DBLCLK, CDlgAlertList::ListId, OnDoubleClick)
END_MESSAGE_MAP()

CDlgAlertList::CDlgAlertList(CWnd* parent) : CCustomCaption2Dlg(TemplateId, parent)
{
    m_list.m_style.m_nRowHeight = ListScaled(30);
    m_list.m_style.m_headerStyle.m_nHeight = ListScaled(26);
    m_list.m_style.m_clrRow = RGB(255, 255, 255);
    m_list.m_style.m_clrAltRow = RGB(255, 255, 255);
    m_list.m_style.m_clrGrid = RGB(255, 255, 255);
    m_list.m_style.m_clrBorder = CVKTCtrlConfig2::m_sclrBorder;
}

CDlgAlertList::~CDlgAlertList() = default;

const platform::DialogTemplate& CDlgAlertList::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 400, 272, WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_THICKFRAME);
        t.Font(L"宋体", 11);
        t.Control(ListId, L"SysListView32", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED, 9, 24,
                  381, 201);
        t.Control(HintId, L"Static", L"提示：已经报警过的项目，不会继续报警。除非再次对其进行设置。", WS_CHILD | WS_VISIBLE | SS_LEFT,
                  9, 228, 278, 11);
        const int lefts[] = { 166, 222, 267, 312, 355 }, widths[] = { 49, 38, 38, 35, 35 };
        for (int i = 0; i < 5; ++i)
            t.Control(Buttons[i].id, L"Button", Buttons[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, lefts[i],
                      245, widths[i], 16);
        return t;
    }();
    return dialog;
}

BOOL CDlgAlertList::OnInitDialog()
{
    CCustomCaption2Dlg::OnInitDialog();
    SetCanResize(true);
    m_list.SubclassDlgItem(ListId, this);
    for (int i = 0; i < 5; ++i) {
        m_buttons[i].SubclassDlgItem(Buttons[i].id, this);
        VKUI_InitBtnWithImage2(&m_buttons[i], L"系统公共", L"直角按钮", 1);
    }
    LOGFONTW font {};
    if (GetThemeFont(font, L"树型控件叶子节点字体")) {
        font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * GetDpiScaleX()));
        m_hintFont.CreateFontIndirect(&font);
        if (CWnd* hint = GetDlgItem(HintId)) hint->SetFont(&m_hintFont);
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.ModifyStyle(0, WS_VSCROLL);
    m_list.SetTextColor(RGB(0, 0, 0));
    // Black on the white rows, whatever the theme gives the dialogs' texts.
    for (UINT column = 0; column < 3; ++column)
        m_list.m_style.SetItemTextColor(column, [](void*, int, int, const wchar_t*) -> COLORREF { return RGB(0, 0, 0); });
    m_list.InitHeaderCtrl();
    m_list.InsertColumn(0, L"商品名称", LVCFMT_LEFT, ListScaled(150));
    m_list.InsertColumn(1, L"报警时间", LVCFMT_LEFT, ListScaled(180));
    m_list.InsertColumn(2, L"报价原因", LVCFMT_LEFT, ListScaled(800));
    SetWindowText(L"预警列表");
    RECT client {};
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.right - client.left, client.bottom - client.top);
    return TRUE;
}

void CDlgAlertList::Refresh()
{
    std::multimap<std::wstring, Json::Value> fired;
    if (const auto alarms = Veko::Kernel::GetNamedService<Interface::AlarmSvcI, L"AlarmSvc">()) {
        const Json::Value orders = alarms->GetConditionOrders(Json::Value(), false);
        if (orders.isArray())
            for (const Json::Value& record : orders)
                if (IsFired(record)) fired.emplace(JsonGetWString(record, L"UpdateTime", L""), record);
    }
    m_list.DeleteAllItems();
    m_rows.clear();
    const auto data = Veko::Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Newest first; of equal times the later in the service's list first.
    for (auto at = fired.rbegin(); at != fired.rend(); ++at) {
        const Json::Value& record = at->second;
        if (ChosenConditions(record).isNull()) continue;
        const auto item = data ? data->GetItemData(AlarmStockOf(record)) : nullptr;
        if (!item) continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), item->Name.c_str());
        m_list.SetItemText(row, 1, at->first.c_str());
        const Json::Value note = ParseJsonText(JsonGetWString(record, L"Note", L""));
        m_list.SetItemText(row, 2, JsonGetWString(note, L"text", L"").c_str());
        m_rows.push_back(record);
    }
    m_list.Invalidate();
}

const Json::Value* CDlgAlertList::SelectedAlarm()
{
    if (m_list.GetItemCount() == 0) return nullptr;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        VKUI_MsgBox(this, L"请先选择一个预警!", L"提示", 0, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(row)];
}

void CDlgAlertList::OpenChart(const wchar_t* type)
{
    const Json::Value* alarm = SelectedAlarm();
    if (!alarm) return;
    const auto windows = Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows || !windows->GetActiveWindow()) return;
    if (const auto instructions = Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ChangeStock", { { L"Stock", AlarmStockOf(*alarm).ToText() }, { L"ForceCW", type } }, {});
}

void CDlgAlertList::OnTrend() { OpenChart(L"VekoTrend"); }

void CDlgAlertList::OnKLine() { OpenChart(L"VekoKLine"); }

void CDlgAlertList::OnDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    const Json::Value* alarm = SelectedAlarm();
    if (!alarm) return;
    const auto instructions = Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    Json::Value params(Json::objectValue);
    params[L"ActiveStock"] = AlarmStockOf(*alarm).ToJson();
    params[L"ForceCW"] = L"VekoTrend";
    Json::Value extra;
    instructions->ExecuteJson(L"ChangeStock", params, extra);
}

void CDlgAlertList::OnStopSound() { ::PlaySoundW(nullptr, nullptr, SND_FILENAME); }

void CDlgAlertList::OnSettings()
{
    CZRToolsApp* app = CZRToolsApp::Instance();
    if (!app || !app->EnsureAlarmEnabled(GetSafeHwnd())) return;
    ShowWindow(SW_HIDE);
    app->ShowAlertSet();
}

void CDlgAlertList::OnClose() { ShowWindow(SW_HIDE); }

HBRUSH CDlgAlertList::OnCtlColor(CDC* dc, CWnd* window, UINT kind)
{
    if (kind != CTLCOLOR_STATIC || !window || window->GetDlgCtrlID() != HintId)
        return CCustomCaption2Dlg::OnCtlColor(dc, window, kind);
    dc->SetTextColor(RGB(255, 15, 15));
    dc->SetBkColor(CVKTCtrlConfig2::m_sclrBackGround);
    return CVKTCtrlConfig2::m_hBrushBackGround;
}

void CDlgAlertList::OnSize(UINT type, int cx, int cy)
{
    CCustomCaption2Dlg::OnSize(type, cx, cy);
    if (!m_list.GetSafeHwnd()) return;
    const double s = GetDpiScaleX();
    PlaceRounded(&m_list, 10 * s, 43 * s, cx - 20 * s, cy - 43 * s - 80 * s);
    PlaceRounded(GetDlgItem(HintId), 20 * s, cy - 70 * s, 500 * s, 20 * s);
    const double lefts[] = { 490, 380, 280, 180, 90 }, widths[] = { 100, 90, 90, 80, 80 };
    for (int i = 0; i < 5; ++i) PlaceRounded(&m_buttons[i], cx - lefts[i] * s, cy - 40 * s, widths[i] * s, 30 * s);
    Invalidate();
}

void CDlgAlertList::OnGetMinMaxInfo(MINMAXINFO* info)
{
    info->ptMinTrackSize.x = ListScaled(500);
    info->ptMinTrackSize.y = ListScaled(230);
}

}  // namespace zrtools
