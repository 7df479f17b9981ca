#include "dialogs/CloudAccountMgrDlg.h"

#include <cmath>

#include "app/CloudCalls.h"
#include "app/ZRCloudApp.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/CloudDialogParts.h"
#include "dialogs/CloudTemplates.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/SeatCfgSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "service/MemberText.h"
#include "service/TradePassword.h"
#include "thread/CloudResult.h"

namespace zrcloud {

namespace {

namespace Interface = Veko::Interface;

constexpr int kBind = 6, kUnbind = 7, kAccountBindings = 9;
constexpr COLORREF BoundGreen = RGB(0, 130, 18);
constexpr COLORREF UnboundRed = RGB(238, 30, 30);
constexpr COLORREF SelectedRowColour = RGB(215, 241, 217);
constexpr UINT CellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

Veko::Utility::Handle<Interface::EntityAccountMgrI> Accounts()
{
    return Veko::Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
}

Veko::Utility::Handle<Interface::SeatCfgSvcI> SeatService()
{
    return Veko::Kernel::GetNamedService<Interface::SeatCfgSvcI, L"SeatCfgSvc">();
}

// A number's integer value as decimal text: null 0, booleans 0 and 1, reals cut.
std::wstring IntegerText(const Json::Value& value)
{
    if (value.isNull()) return L"0";
    if (value.isBool()) return value.asBool() ? L"1" : L"0";
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    if (value.isUInt64()) return std::to_wstring(value.asUInt64());
    if (value.isDouble() && std::isfinite(value.asDouble()) && std::fabs(value.asDouble()) < 9.2e18)
        return std::to_wstring(static_cast<long long>(value.asDouble()));
    return {};
}

bool SameAccount(const Json::Value& row, const wchar_t* const* rowNames, const Json::Value& other,
                 const wchar_t* const* otherNames, int count)
{
    for (int i = 0; i < count; ++i)
        if (MemberText(row, rowNames[i]) != MemberText(other, otherNames[i])) return false;
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCloudAccountMgrDlg, CCustomCaptionDlg)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_ACCOUNTS_BIND, OnBindClicked)
    ON_BN_CLICKED(IDC_ACCOUNTS_UNBIND, OnUnbindClicked)
    ON_MESSAGE(WM_CLOUD_HTTP_RESULT, OnCloudResult)
    ON_MESSAGE(OwnerListNotifyMsg, OnListNotify)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCloudAccountMgrDlg::CCloudAccountMgrDlg(CWnd* parent) : CCustomCaptionDlg(IDD_CLOUD_ACCOUNTS, parent)
{
    RegisterCloudTemplates();
    if (const auto cloud = Cloud()) m_bindingUrl = MemberText(cloud->GetCloudConfig(), L"ConditionOrderURL");
}

INT_PTR CCloudAccountMgrDlg::DoModal()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CCustomCaptionDlg::DoModal();
}

std::wstring CCloudAccountMgrDlg::MarketKindName(const std::wstring& loginType)
{
    switch (_wtoi(loginType.c_str())) {
    case 0: return L"证券";
    case 5: return L"融资融券";
    case 6: return L"个股期权";
    case 7: return L"黄金";
    case 8: return L"期货";
    case 9: return L"外盘";
    default: return L"未知";
    }
}

int CCloudAccountMgrDlg::OnCreate(LPCREATESTRUCT create)
{
    if (CCustomCaptionDlg::OnCreate(create) == -1) return -1;
    RECT empty {};
    m_list.Create(empty, this, IDC_ACCOUNTS_LIST);
    m_list.DrawBKDefault();
    m_list.m_pfnDrawCell = DrawCell;
    m_list.m_pfnDrawRowBk = DrawRowBack;
    m_list.OwerDrawData();
    m_list.SetFrameType(1);
    m_list.ShowWindow(SW_SHOW);
    m_list.AddColumn(L"账号", Scaled(100), CellFormat, 0);
    m_list.AddColumn(L"类型", Scaled(80), CellFormat, 0);
    m_list.AddColumn(L"柜台", Scaled(200), CellFormat, 0);
    m_list.AddColumn(L"状态", Scaled(130), CellFormat, 0);
    return 0;
}

BOOL CCloudAccountMgrDlg::OnInitDialog()
{
    m_unbind.SubclassDlgItem(IDC_ACCOUNTS_UNBIND, this);
    m_bind.SubclassDlgItem(IDC_ACCOUNTS_BIND, this);
    m_status.SubclassDlgItem(IDC_ACCOUNTS_STATUS, this);
    SetWindowText(L" 云账号管理");
    CCustomCaptionDlg::OnInitDialog();
    FillRows();
    UpdateButtons(0);
    return TRUE;
}

LRESULT CCloudAccountMgrDlg::OnThemeChanged(UINT message, LPARAM lParam)
{
    CCustomCaptionDlg::OnThemeChanged(message, lParam);
    for (CVkImageButton2* button : { &m_bind, &m_unbind }) VKUI_InitBtnWithImage2(button, L"系统公共", L"直角按钮", 1);
    GetThemeColor(m_textColour, L"条件单报表文字颜色");
    if (m_brBackground) DeleteObject(m_brBackground);
    m_brBackground = CreateSolidBrush(RGB(255, 255, 255));
    m_clrBackground = RGB(255, 255, 255);
    if (m_list.GetSafeHwnd()) {
        m_list.SetColorScheme(0);
        m_list.SetBackColor(RGB(255, 255, 255));
    }
    return 1;
}

void CCloudAccountMgrDlg::OnSize(UINT type, int cx, int cy)
{
    CCustomCaptionDlg::OnSize(type, cx, cy);
    const int l = m_rcClient.left, r = m_rcClient.right, b = m_rcClient.bottom, t = m_rcTitle.bottom;
    const int top = b + Scaled(10) - Scaled(45), bottom = b - Scaled(10);
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(l + Scaled(15), t + Scaled(15), r - Scaled(15) - l - Scaled(15), b - Scaled(45) - t - Scaled(15));
    if (m_bind.GetSafeHwnd()) m_bind.MoveWindow(r - Scaled(90), top, Scaled(90) - Scaled(15), bottom - top);
    if (m_unbind.GetSafeHwnd())
        m_unbind.MoveWindow(r - Scaled(90) - Scaled(80), top, Scaled(80) - Scaled(5), bottom - top);
    if (m_status.GetSafeHwnd())
        m_status.MoveWindow(l + Scaled(5), top, r - (Scaled(90) + Scaled(80) + Scaled(5)) - l - Scaled(5), bottom - top);
}

void CCloudAccountMgrDlg::FillRows()
{
    m_rows.clear();
    const auto cloud = Cloud();
    if (cloud) {
        for (const auto& [bindId, binding] : cloud->GetBindings()) {
            const Json::Value seats = JsonGetValue(binding, L"SeatSet", Json::Value());
            if (!seats.isArray() && !seats.isObject()) continue;
            for (const Json::Value& seat : seats) {
                Json::Value row = binding;
                row.removeMember(L"SeatSet");
                row[L"SeatGroup"] = seat;
                m_rows.push_back(row);
            }
        }
    }
    if (const auto manager = Accounts(); manager && cloud) {
        for (const Json::Value& key : manager->GetEntityAccountIDs()) {
            if (!cloud->GetBindingIDOfAccount(key).empty()) continue;
            Json::Value row(Json::objectValue);
            for (const wchar_t* name : { L"67", L"53", L"249" }) row[name] = MemberText(key, name);
            if (const auto account = manager->GetEntityAccount(key)) {
                row[L"SeatGroup"] = MemberText(account->GetOption(L""), L"SeatGroup");
                if (const auto seats = SeatService()) {
                    std::wstring name;
                    seats->GetSeatGroupName(name, row[L"SeatGroup"].asString());
                    row[L"SeatGroupName"] = name;
                }
            }
            m_rows.push_back(row);
        }
    }
    m_list.SetItemCount(static_cast<int>(m_rows.size()), 1);
    m_list.SetCurSel(0);
    Invalidate(TRUE);
}

int CCloudAccountMgrDlg::SelectedRow() const
{
    const int row = m_list.GetSafeHwnd() ? m_list.GetCurSel() : -1;
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1;
}

void CCloudAccountMgrDlg::UpdateButtons(WPARAM code)
{
    m_bind.EnableWindow(FALSE);
    m_unbind.EnableWindow(FALSE);
    if (m_list.GetCurSel() < 0) return;
    if (const int row = SelectedRow(); row >= 0) {
        const bool bound = !MemberText(m_rows[row], L"bindID").empty();
        m_unbind.EnableWindow(bound);
        m_bind.EnableWindow(!bound);
    }
    if (code == 1) SetStatus(L"");
}

LRESULT CCloudAccountMgrDlg::OnListNotify(WPARAM wParam, LPARAM)
{
    UpdateButtons(wParam);
    return 1;
}

std::wstring CCloudAccountMgrDlg::CellText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return {};
    const Json::Value& r = m_rows[row];
    switch (column) {
    case 0: return MemberText(r, L"249");
    case 1: return MarketKindName(MemberText(r, L"67"));
    case 2: {
        const auto cloud = Cloud();
        const Json::Value binding = cloud ? cloud->GetBinding(MemberText(r, L"bindID")) : Json::Value();
        if (!binding.isNull()) return MemberText(binding, L"SeatGroupName");
        std::wstring name;
        if (const auto seats = SeatService()) seats->GetSeatGroupName(name, MemberText(r, L"SeatGroup"));
        return name.empty() ? MemberText(r, L"SeatGroupName") : name;
    }
    case 3: return MemberText(r, L"bindID").empty() ? L"未绑定" : L"已绑定";
    default: return {};
    }
}

void CCloudAccountMgrDlg::DrawCell(HDC dc, int row, int column, RECT* rect, HFONT, CWnd* owner, void*, CVkOwnerDrawList2*)
{
    auto* dialog = dynamic_cast<CCloudAccountMgrDlg*>(owner);
    if (!dialog || !rect) return;
    COLORREF colour = dialog->m_textColour;
    if (column == 3 && row >= 0 && row < static_cast<int>(dialog->m_rows.size()))
        colour = MemberText(dialog->m_rows[row], L"bindID").empty() ? UnboundRed : BoundGreen;
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = dialog->CellText(row, column);
    DrawTextW(dc, text.c_str(), -1, rect, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void CCloudAccountMgrDlg::DrawRowBack(HDC dc, int row, RECT* rect, CWnd*, CVkOwnerDrawList2* list)
{
    if (!rect || !list) return;
    const HBRUSH brush = CreateSolidBrush(row == list->GetCurSel() ? SelectedRowColour : RGB(255, 255, 255));
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

void CCloudAccountMgrDlg::SetStatus(const std::wstring& text)
{
    if (m_status.GetSafeHwnd()) m_status.SetWindowText(text.c_str());
}

std::wstring CCloudAccountMgrDlg::StatusText() const
{
    CString text;
    if (m_status.GetSafeHwnd()) m_status.GetWindowText(text);
    return text.GetString();
}

void CCloudAccountMgrDlg::Bind()
{
    SetStatus(L"");
    const int index = SelectedRow();
    if (index < 0) return;
    const Json::Value row = m_rows[index];
    const auto manager = Accounts();
    if (!manager) return;
    const auto account =
        manager->FindEntityAccount(MemberText(row, L"67"), MemberText(row, L"249"), MemberText(row, L"SeatGroup"));
    if (!account) {
        VKUI_MsgBox(this, L"当前交易账号尚未登录，请登录后再进行绑定操作！", L"提示", 0, MB_ICONINFORMATION);
        return;
    }
    const auto engine = Veko::Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    const auto cloud = Cloud();
    if (!engine || !cloud) return;
    Json::Value info;
    if (!engine->GetTerminalInfo(row, info, 0)) {
        VKUI_MsgBox(this, L"穿透式信息获取失败，无法绑定云账号！", L"错误", 0, MB_ICONINFORMATION);
        if (const auto log = Veko::Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
            log->WriteToSystemLog(16, L"穿透式信息获取失败，无法绑定云账号", L"", L"ZRCloud");
        return;
    }
    if (info.isObject()) info.removeMember(L"486");
    const Json::Value options = account->GetOption(L"");
    const std::wstring pwd = EncryptedTradePassword(cloud->GetPublicKey(), options);
    if (pwd.empty()) return;
    Json::Value body(Json::objectValue);
    body[L"account"] = MemberText(row, L"249");
    body[L"accountType"] = MemberText(row, L"53");
    body[L"loginType"] = MemberText(row, L"67");
    body[L"seatNum"] = MemberText(row, L"SeatGroup");
    body[L"pwd"] = pwd;
    body[L"tradeToken"] = MemberText(options, L"7043");
    body[L"clientInfo"] = info;
    Send(3, L"Bind", Json::Value(), platform::WideToAnsi(body.toFastString()), kBind, body);
}

void CCloudAccountMgrDlg::Unbind()
{
    SetStatus(L"");
    const int index = SelectedRow();
    const auto cloud = Cloud();
    if (index < 0 || !cloud) return;
    Json::Value parameters(Json::objectValue);
    parameters[L"BindID"] = MemberText(m_rows[index], L"bindID");
    Send(5, L"UnBind", parameters, {}, kUnbind, m_rows[index]);
}

void CCloudAccountMgrDlg::Send(int method, const wchar_t* kind, const Json::Value& parameters, const std::string& body,
                               int msgId, const Json::Value& pending)
{
    const auto cloud = Cloud();
    if (!cloud) return;
    Interface::CloudRequest request;
    request.method = method;
    request.url = platform::WideToAnsi(cloud->MakeRequestURL(m_bindingUrl, kind, parameters));
    request.headers = cloud->AddJsonHeaders(L"");
    request.body = body;
    request.hwnd = WindowId(m_hWnd);
    request.msgId = msgId;
    m_pending[cloud->AddRequest(request)] = pending;
}

void CCloudAccountMgrDlg::QueryEveryAccount()
{
    const auto manager = Accounts();
    const auto cloud = Cloud();
    if (!manager || !cloud) return;
    for (const Json::Value& key : manager->GetEntityAccountIDs()) {
        const Json::Value query = BoundAccountsQuery(key);
        Send(2, L"QueryBoundAccounts", query, {}, kAccountBindings, query);
    }
}

LRESULT CCloudAccountMgrDlg::OnCloudResult(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<Json::Value> record(reinterpret_cast<Json::Value*>(lParam));
    if (!record) return 1;
    const int msgId = static_cast<int>(wParam);
    if (record->isObject() && record->isMember(L"Error")) {
        const std::wstring prefix = msgId == kBind ? L"交易账号绑定：" : msgId == kUnbind ? L"交易账号解绑：" : L"";
        const std::wstring text = prefix + MemberText(*record, L"Error");
        MessageBoxW(m_hWnd, text.c_str(), L"错误", MB_OK);
        CZRCloudApp::LogHttpResponse(msgId, text);
        return 1;
    }
    const Json::Value reply = ParseJsonText(MemberText(*record, L"MsgContent"));
    const bool accepted = MemberText(reply, L"code") == L"0";
    if (msgId == kBind && accepted) OnBound(*record, reply);
    else if (msgId == kUnbind && accepted) OnUnbound(*record, reply);
    else if (msgId == kAccountBindings) OnAccountBindings(*record, reply);
    if (!accepted) {
        SetStatus(MemberText(reply, L"msg"));
        CZRCloudApp::LogHttpResponse(msgId, MemberText(reply, L"msg"));
    }
    return 1;
}

void CCloudAccountMgrDlg::OnBound(const Json::Value& record, const Json::Value& reply)
{
    const auto found = m_pending.find(MemberText(record, L"Uuid"));
    if (found == m_pending.end()) return;
    const Json::Value body = found->second;
    m_pending.erase(found);
    const Json::Value id = JsonGetValue(reply, L"bindID", Json::Value());
    const std::wstring bindId = id.isString() ? id.asString() : IntegerText(id);
    if (bindId.empty()) return;
    Json::Value info(Json::objectValue);
    info[L"bindID"] = bindId;
    for (const wchar_t* name : { L"account", L"seatNum", L"accountType", L"loginType" }) info[name] = MemberText(body, name);
    const Json::Value stored = Cloud()->BindTradeAccount(info);
    static const wchar_t* const rowNames[] = { L"249", L"67", L"53" };
    for (Json::Value& row : m_rows)
        if (SameAccount(row, rowNames, stored, rowNames, 3) && MemberText(row, L"SeatGroup") == MemberText(body, L"seatNum"))
            row[L"bindID"] = bindId;
    SetStatus(L"账号：" + MemberText(body, L"account") + L" " + L"已成功绑定云服务！");
    QueryEveryAccount();
    m_list.Invalidate();
    UpdateButtons(0);
}

void CCloudAccountMgrDlg::OnUnbound(const Json::Value& record, const Json::Value&)
{
    const auto found = m_pending.find(MemberText(record, L"Uuid"));
    if (found != m_pending.end()) {
        const Json::Value row = found->second;
        m_pending.erase(found);
        const std::wstring bindId = MemberText(row, L"bindID");
        if (Cloud()->RemoveBinding(bindId)) {
            SetStatus(L"账号：" + MemberText(row, L"249") + L" " + L"已解除绑定云服务！");
            for (Json::Value& r : m_rows)
                if (MemberText(r, L"bindID") == bindId) r[L"bindID"] = L"";
        }
    }
    m_list.Invalidate();
    UpdateButtons(0);
}

// A result that is no array, or a first binding whose id is no number, files nothing.
void CCloudAccountMgrDlg::OnAccountBindings(const Json::Value& record, const Json::Value& reply)
{
    const auto found = m_pending.find(MemberText(record, L"Uuid"));
    if (found != m_pending.end()) {
        const Json::Value query = found->second;
        m_pending.erase(found);
        const Json::Value result = JsonGetValue(reply, L"result", Json::Value());
        if (MemberText(reply, L"code") == L"0" && result.isArray() && result.size() > 0 && result[0u].isObject()) {
            Json::Value binding = result[0u];
            const Json::Value id = binding[L"bindID"];
            const std::wstring bindId = id.isString() || id.isArray() || id.isObject() ? L"" : IntegerText(id);
            if (!bindId.empty()) {
                binding[L"bindID"] = bindId;
                for (const wchar_t* name : { L"seatNum", L"accountType", L"loginType" }) binding[name] = query[name];
                Cloud()->BindTradeAccount(binding);
                static const wchar_t* const rowNames[] = { L"249", L"53", L"67", L"SeatGroup" };
                static const wchar_t* const queryNames[] = { L"account", L"accountType", L"loginType", L"seatNum" };
                for (Json::Value& row : m_rows)
                    if (SameAccount(row, rowNames, query, queryNames, 4)) {
                        row[L"bindID"] = bindId;
                        break;
                    }
            }
        }
    }
    m_list.Invalidate();
}

HBRUSH CCloudAccountMgrDlg::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    if (type == CTLCOLOR_STATIC) {
        dc->SetBkColor(RGB(255, 255, 255));
        return m_brBackground;
    }
    if (type == CTLCOLOR_BTN) return m_brTitle;
    return CCustomCaptionDlg::OnCtlColor(dc, window, type);
}

}  // namespace zrcloud
