#include "tools/alarms/DlgAlertSet.h"

#include <cmath>
#include <memory>

#include "controls/VKTCtrlConfig2.h"
#include "controls/VKUIFunctions.h"
#include "platform/commctrl_listview.h"
#include "platform/format.h"
#include "platform/gdiplus.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SoundServiceI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "tools/alarms/AlarmRecord.h"
#include "tools/alarms/AlarmSound.h"
#include "tools/alarms/AlarmWindowParts.h"
#include "tools/alarms/ConditionOrderRequests.h"
#include "tools/alarms/DlgAddAlertArbi.h"
#include "tools/alarms/DlgAddAlertNormal.h"
#include "tools/select/ContractDialogs.h"
#include "tools/shell/ZRToolsApp.h"

namespace zrtools {

namespace {

namespace Interface = Veko::Interface;

int ScaledX(double value) { return static_cast<int>(std::lround(value * GetDpiScaleX())); }
int ScaledY(double value) { return static_cast<int>(std::lround(value * GetDpiScaleY())); }

constexpr COLORREF SelectionColour = RGB(0, 120, 215);
constexpr COLORREF ImageMask = RGB(255, 0, 255);
// The list's column style of the right-aligned figures.
constexpr int FigureColumnStyle = 38;

bool IsVirtual(const Veko::STKPTR& stock)
{
    const auto virtuals = Veko::Kernel::GetNamedService<Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    return virtuals && virtuals->IsVirtualContract(stock);
}

struct SetColumn {
    const wchar_t* title;
    int format;
    int width;
};
constexpr SetColumn SetColumns[] = {
    { L"状态", LVCFMT_LEFT, 50 },       { L"代码", LVCFMT_LEFT, 70 },      { L"名称", LVCFMT_LEFT, 90 },
    { L"价格上限", LVCFMT_RIGHT, 100 }, { L"价格下限", LVCFMT_RIGHT, 100 }, { L"现手上限", LVCFMT_RIGHT, 90 },
    { L"成交量上限", LVCFMT_RIGHT, 120 }, { L"持仓上限", LVCFMT_RIGHT, 120 }, { L"行情代码", LVCFMT_LEFT, 300 },
};

// The limit columns 3 to 7: record key and decimals (-1: the item's own).
struct LimitColumn {
    const wchar_t* key;
    int decimals;
};
constexpr LimitColumn LimitColumns[] = { { L"PriceUpLimit", -1 }, { L"PriceDownLimit", -1 }, { L"CurVolUpLimit", 0 },
                                         { L"VolumeUpLimit", 0 }, { L"AmountUpLimit", 0 } };

std::wstring LimitText(const Json::Value& conditions, const LimitColumn& column, int itemDecimals)
{
    const Json::Value limit = JsonGetValue(conditions, column.key, Json::Value());
    if (!JsonGetBool(limit, L"Enabled", false)) return {};
    const int decimals = column.decimals < 0 ? std::clamp(itemDecimals, 0, 10) : column.decimals;
    return platform::FormatW(L"%.*f", decimals, JsonGetDouble(limit, L"Value", 0));
}

struct SetButton {
    int id;
    const wchar_t* text;
    int left, width;  // template dialog units
};
constexpr SetButton SetButtons[] = {
    { CDlgAlertSet::AddId, L"添加", 98, 35 },     { CDlgAlertSet::ModifyId, L"修改", 140, 35 },
    { CDlgAlertSet::DeleteId, L"删除", 182, 35 }, { CDlgAlertSet::ClearId, L"清空", 224, 35 },
    { CDlgAlertSet::TrendId, L"分时图", 273, 35 }, { CDlgAlertSet::KLineId, L"k线图", 314, 35 },
    { CDlgAlertSet::LogId, L"预警记录", 355, 50 },
};

// The window the application object keeps: made with the frame as parent, refreshed before
// each showing.
class AlertSetHolder final : public AlarmWindowHolder<CDlgAlertSet, AlertSetWindow> {
public:
    void ReloadAlarms() override { m_dialog.Refresh(); }
    void PlayAlarmSound(const Json::Value& alarm) override { m_dialog.PlayAlarmSound(alarm); }
};

}  // namespace

AlertSetWindow* MakeAlertSetWindow() { return new AlertSetHolder; }

BEGIN_MESSAGE_MAP(CDlgAlertSet, CCustomCaption2Dlg)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(CDlgAlertSet::RefreshMsg, OnRefreshMessage)
    ON_MESSAGE(CDlgAlertSet::CloudAnswerMsg, OnCloudAnswer)
    ON_BN_CLICKED(CDlgAlertSet::AddId, OnAdd)
    ON_BN_CLICKED(CDlgAlertSet::ModifyId, OnModify)
    ON_BN_CLICKED(CDlgAlertSet::DeleteId, OnDelete)
    ON_BN_CLICKED(CDlgAlertSet::ClearId, OnClear)
    ON_BN_CLICKED(CDlgAlertSet::TrendId, OnTrend)
    ON_BN_CLICKED(CDlgAlertSet::KLineId, OnKLine)
    ON_BN_CLICKED(CDlgAlertSet::LogId, OnLog)
    ON_COMMAND(CDlgAlertSet::LogCommand, OnLog)
    ON_COMMAND(CDlgAlertSet::AddCommand, OnAdd)
    ON_COMMAND(CDlgAlertSet::DeleteCommand, OnDelete)
    ON_COMMAND(CDlgAlertSet::ClearCommand, OnClearNow)
    ON_COMMAND(CDlgAlertSet::CloseCommand, OnCloseCommand)
    ON_COMMAND(CDlgAlertSet::ButtonRowCommand, OnButtonRow)
    ON_NOTIFY(NM_DBLCLK, CDlgAlertSet::ListId, OnDoubleClick)
    ON_NOTIFY(LVN_ITEMCHANGED, CDlgAlertSet::ListId, OnItemChanged)
END_MESSAGE_MAP()

CDlgAlertSet::CDlgAlertSet(CWnd* parent) : CCustomCaption2Dlg(TemplateId, parent)
{
    m_address = ConditionOrderAddress();
    m_list.m_style.m_nRowHeight = ScaledY(30);
    m_list.m_style.m_headerStyle.m_nHeight = ScaledY(26);
    m_list.m_style.m_clrRow = RGB(255, 255, 255);
    m_list.m_style.m_clrAltRow = RGB(255, 255, 255);
    m_list.m_style.m_clrGrid = RGB(255, 255, 255);
    m_list.m_style.m_clrBorder = CVKTCtrlConfig2::m_sclrBorder2;
}

CDlgAlertSet::~CDlgAlertSet()
{
    // No delivery may reach the window after this.
    DetachHandler();
}

const platform::DialogTemplate& CDlgAlertSet::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 415, 265, WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_THICKFRAME);
        t.Font(L"宋体", 11);
        t.Control(ListId, L"SysListView32", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED, 16, 23,
                  389, 201);
        for (const SetButton& button : SetButtons)
            t.Control(button.id, L"Button", button.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, button.left, 238,
                      button.width, 16);
        t.Control(SoundBoxId, L"Button", L"预警时播放声音", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 240, 68,
                  10);
        t.Control(SeparatorId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_GRAYRECT, 266, 243, 1, 7);
        return t;
    }();
    return dialog;
}

BOOL CDlgAlertSet::OnInitDialog()
{
    CCustomCaption2Dlg::OnInitDialog();
    SetCanResize(true);
    if (m_msgHandler) m_msgHandler->AddMsg(Interface::MsgConditionOrdersChanged);
    for (std::size_t i = 0; i < std::size(SetButtons); ++i) {
        m_buttons[i].SubclassDlgItem(SetButtons[i].id, this);
        VKUI_InitBtnWithImage2(&m_buttons[i], L"系统公共", L"直角按钮", 1);
    }
    m_soundBox.SubclassDlgItem(SoundBoxId, this);
    m_soundBox.SetCheck(BST_CHECKED);
    m_list.SubclassDlgItem(ListId, this);
    SetUpList();
    SetWindowText(L"预警设置");
    RECT client {};
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.right - client.left, client.bottom - client.top);
    return TRUE;
}

void CDlgAlertSet::BuildStatusImages()
{
    const int side = ScaledX(25);
    m_images.Create(side, side, ILC_COLOR24 | ILC_MASK, 4, 0);
    const COLORREF grounds[] = { RGB(255, 255, 255), SelectionColour };
    CDC* screen = CDC::FromHandle(::GetDC(HWND()));
    for (const COLORREF ground : grounds) {
        for (const wchar_t* name : { L"预警未触发态", L"预警已触发态" }) {
            CDC dc;
            dc.CreateCompatibleDC(screen);
            CBitmap bitmap;
            bitmap.CreateCompatibleBitmap(screen, side, side);
            CBitmap* old = dc.SelectObject(&bitmap);
            const RECT square { 0, 0, side, side };
            dc.FillSolidRect(&square, ground);
            if (Gdiplus::Bitmap* picture = GetSkinImage(L"控件公共", name)) {
                Gdiplus::Graphics graphics(dc.GetSafeHdc());
                graphics.DrawImage(picture, 0, 0, side, side);
            }
            dc.SelectObject(old);
            m_images.Add(&bitmap, ImageMask);
        }
    }
    ::ReleaseDC(HWND(), screen->GetSafeHdc());
}

void CDlgAlertSet::SetUpList()
{
    BuildStatusImages();
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    m_list.ModifyStyle(0, WS_VSCROLL);
    m_list.SetTextColor(RGB(0, 0, 0));
    for (UINT column = 0; column < std::size(SetColumns); ++column)
        m_list.m_style.SetItemTextColor(column, [](void*, int, int, const wchar_t*) -> COLORREF { return RGB(0, 0, 0); });
    m_list.InitHeaderCtrl();
    for (int column = 0; column < static_cast<int>(std::size(SetColumns)); ++column)
        m_list.InsertColumn(column, SetColumns[column].title, SetColumns[column].format, ScaledX(SetColumns[column].width));
    for (int column = 3; column <= 7; ++column) m_list.m_style.SetColumnStyle(column, FigureColumnStyle);
}

void CDlgAlertSet::Refresh()
{
    m_loaded.clear();
    if (const auto alarms = Veko::Kernel::GetNamedService<Interface::AlarmSvcI, L"AlarmSvc">()) {
        const Json::Value orders = alarms->GetConditionOrders(Json::Value(), false);
        // A multimap keeps records of equal keys in the order they went in.
        if (orders.isArray())
            for (const Json::Value& record : orders)
                if (record.isObject()) m_loaded.emplace(JsonGetWString(record, L"CreateTime", L""), record);
    }
    m_list.DeleteAllItems();
    m_rows.clear();
    m_fired.clear();
    const auto data = Veko::Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    for (const auto& [time, record] : m_loaded) {
        const Json::Value conditions = ChosenConditions(record);
        if (conditions.isNull()) continue;
        const Veko::STKPTR stock = AlarmStockOf(record);
        const auto item = data ? data->GetItemData(stock) : nullptr;
        if (!item) continue;
        const bool fired = IsFiredStatus(JsonGetWString(record, L"Status", L""));
        const int row = m_list.InsertItem(m_list.GetItemCount(), L"", fired ? FiredIcon : NotFiredIcon);
        m_list.SetItemText(row, 1, (IsVirtual(stock) ? item->VKCode : item->BRCode).c_str());
        m_list.SetItemText(row, 2, item->Name.c_str());
        for (int i = 0; i < static_cast<int>(std::size(LimitColumns)); ++i)
            m_list.SetItemText(row, 3 + i, LimitText(conditions, LimitColumns[i], item->Deci).c_str());
        m_list.SetItemText(row, 8, (L"  " + item->VKCode).c_str());
        m_rows.push_back(record);
        m_fired.push_back(fired);
    }
    m_list.Invalidate();
}

void CDlgAlertSet::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId == Interface::MsgConditionOrdersChanged && GetSafeHwnd()) PostMessage(RefreshMsg, 0, 0);
}

LRESULT CDlgAlertSet::OnRefreshMessage(WPARAM, LPARAM)
{
    Refresh();
    return 0;
}

int CDlgAlertSet::SelectedRow(bool hint)
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && row < static_cast<int>(m_rows.size())) return row;
    if (hint) VKUI_MsgBox(this, L"请先选择一个预警!", L"提示", 0, MB_OK | MB_ICONINFORMATION);
    return -1;
}

void CDlgAlertSet::OnAdd()
{
    CDlgSelectStock picker;
    picker.DoModal();
}

void CDlgAlertSet::OnModify()
{
    if (m_list.GetItemCount() == 0) return;
    const int row = SelectedRow(true);
    if (row < 0) return;
    const Json::Value record = m_rows[static_cast<std::size_t>(row)];
    const Veko::STKPTR stock = AlarmStockOf(record);
    if (IsVirtual(stock)) {
        CDlgAddAlertArbi editor(record);
        editor.SetStock(stock);
        editor.DoModal();
        return;
    }
    CDlgAddAlertNormal editor(record);
    editor.SetCaption(L"修改预警条件");
    editor.SetStock(stock);
    editor.m_mode = 1;
    editor.DoModal();
}

void CDlgAlertSet::OnDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnModify();
}

void CDlgAlertSet::OnDelete()
{
    const int row = SelectedRow(false);
    if (row < 0) return;
    // The rows may be rebuilt while the question is up: the record asked about is the one deleted.
    const Json::Value record = m_rows[static_cast<std::size_t>(row)];
    const std::wstring question = L"删除 " + std::wstring(m_list.GetItemText(row, 1).GetString());
    // No is the default: a run nobody answers deletes nothing.
    if (VKUI_MsgBox(this, question.c_str(), L"确认", 0, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    const int id = ConditionIdOf(record);
    const auto alarms = Veko::Kernel::GetNamedService<Interface::AlarmSvcI, L"AlarmSvc">();
    if (alarms && id != -1) alarms->DeleteConditionOrder(std::to_wstring(id), static_cast<int>(GetSafeHwnd().value));
}

void CDlgAlertSet::OnClear()
{
    if (VKUI_MsgBox(this, L"删除所有预警设置吗？", L"警告", 0, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) return;
    OnClearNow();
}

void CDlgAlertSet::OnClearNow()
{
    m_address = ConditionOrderAddress();
    if (m_address.empty()) return;
    SendDeleteAllConditionOrders(m_address, GetSafeHwnd());
}

LRESULT CDlgAlertSet::OnCloudAnswer(WPARAM id, LPARAM answer)
{
    std::unique_ptr<Json::Value> owned(reinterpret_cast<Json::Value*>(answer));
    if (static_cast<int>(id) != DeleteAllConditionOrdersRequest || !owned || !owned->isObject()) return 0;
    if (owned->isMember(L"Error")) {
        VKUI_MsgBox(this, (L"删除全部预警单：" + JsonGetWString(*owned, L"Error", L"")).c_str(), L"错误", 0, MB_OK);
        return 0;
    }
    const Json::Value content = ParseJsonText(JsonGetWString(*owned, L"MsgContent", L""));
    if (JsonGetWString(content, L"code", L"-1") != L"0") {
        VKUI_MsgBox(this, JsonGetWString(content, L"msg", L"").c_str(), L"错误", 0, MB_OK);
        return 0;
    }
    m_loaded.clear();
    m_rows.clear();
    m_fired.clear();
    m_list.DeleteAllItems();
    m_list.Invalidate();
    return 0;
}

void CDlgAlertSet::OpenChart(const wchar_t* type)
{
    if (m_list.GetItemCount() == 0) return;
    const int row = SelectedRow(true);
    if (row < 0) return;
    if (const auto instructions = Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ChangeStock",
                              { { L"Stock", AlarmStockOf(m_rows[static_cast<std::size_t>(row)]).ToText() }, { L"ForceCW", type } },
                              {});
}

void CDlgAlertSet::OnLog()
{
    if (CZRToolsApp* app = CZRToolsApp::Instance()) app->ShowAlertList();
}

void CDlgAlertSet::OnButtonRow()
{
    m_buttonRow = !m_buttonRow;
    // The window carries no menu of its own, so no check mark follows the flag.
    for (CVkImageButton2& button : m_buttons) button.ShowWindow(m_buttonRow ? SW_SHOW : SW_HIDE);
    if (CWnd* separator = GetDlgItem(SeparatorId)) separator->ShowWindow(m_buttonRow ? SW_SHOW : SW_HIDE);
}

void CDlgAlertSet::OnItemChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    ShowIcons();
}

void CDlgAlertSet::ShowIcons()
{
    const int rows = std::min(m_list.GetItemCount(), static_cast<int>(m_fired.size()));
    for (int row = 0; row < rows; ++row) {
        const bool selected = (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        const int icon = (m_fired[static_cast<std::size_t>(row)] ? FiredIcon : NotFiredIcon) + (selected ? SelectedIcons : 0);
        LVITEMW item {};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        if (m_list.GetItem(&item) && item.iImage == icon) continue;
        item.iImage = icon;
        m_list.SetItem(&item);
    }
}

void CDlgAlertSet::PlayAlarmSound(const Json::Value& alarms)
{
    if (m_soundBox.GetCheck() != BST_CHECKED) return;
    const Json::Value first = alarms.isArray() && alarms.size() > 0 ? alarms[0u] : Json::Value();
    const Json::Value sound = JsonGetValue(JsonGetValue(first, L"AlertAction", Json::Value()), L"PlaySound", Json::Value());
    const std::wstring path = ResolveAlarmSound(JsonGetWString(sound, L"File", L""));
    if (path.empty()) return;
    const auto service = Veko::Kernel::GetNamedService<Interface::SoundServiceI, L"SoundService">();
    if (!service) return;
    Json::Value request(Json::objectValue);
    request[L"SoundPath"] = path;
    service->PlaySound(request);
}

std::wstring CDlgAlertSet::ConditionOrderAddress()
{
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud || !cloud->IsLoggedIn()) return {};
    return JsonGetWString(cloud->GetCloudConfig(), L"ConditionOrderURL", L"");
}

void CDlgAlertSet::OnSize(UINT type, int cx, int cy)
{
    CCustomCaption2Dlg::OnSize(type, cx, cy);
    if (!m_list.GetSafeHwnd()) return;
    const double sx = GetDpiScaleX(), sy = GetDpiScaleY();
    PlaceRounded(&m_list, 10 * sx, 43 * sy, cx - 20 * sx, cy - 93 * sy);
    PlaceRounded(&m_soundBox, 10 * sx, cy - 35 * sy, 120 * sx, 20 * sy);
    // From the right edge: 添加, 修改, 删除, 清空, the separator, 分时图, k线图, 预警记录.
    const double lefts[] = { 540, 470, 400, 330, 250, 170, 90 }, widths[] = { 60, 60, 60, 60, 70, 70, 80 };
    for (std::size_t i = 0; i < std::size(m_buttons); ++i)
        PlaceRounded(&m_buttons[i], cx - lefts[i] * sx, cy - 40 * sy, widths[i] * sx, 30 * sy);
    PlaceRounded(GetDlgItem(SeparatorId), cx - 260 * sx, cy - 40 * sy, 1, 30 * sy);
    Invalidate();
}

void CDlgAlertSet::OnGetMinMaxInfo(MINMAXINFO* info)
{
    info->ptMinTrackSize.x = ScaledX(680);
    info->ptMinTrackSize.y = ScaledY(230);
}

}  // namespace zrtools
