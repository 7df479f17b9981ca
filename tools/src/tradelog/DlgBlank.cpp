#include "tools/tradelog/DlgBlank.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/winuser.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogUISvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "tools/alarms/AlarmWindowParts.h"
#include "tools/shell/ToolsMakers.h"
#include "tools/shell/ZRToolsApp.h"
#include "tools/tradelog/TradeTipText.h"

namespace zrtools {

namespace {

using Veko::Kernel::GetNamedService;
namespace If = Veko::Interface;

constexpr int OrderFunction = 56005;
constexpr int TradeFunction = 56006;
constexpr int TradeTipKind = 1;
constexpr int StopOrderTipKind = 3;

// Process-wide: one disconnect box at a time, whichever collector saw the notice.
bool g_disconnectNoticeOpen { false };

HWND CollectorMainWindow()
{
    const auto frame = GetNamedService<If::UIFrameI, L"UIFrame">();
    return frame ? frame->GetMainWnd() : HWND();
}

void ShowCollectedTip(int kind, const std::wstring& text, const Json::Value& account)
{
    if (const auto log = GetNamedService<If::LogUISvcI, L"LogUISvc">()) log->ShowTradeTip(kind, text, account, true);
}

// Each element of an array, or each member of an object, in order.
void ForEachRecord(const Json::Value& records, const std::function<void(const Json::Value&)>& visit)
{
    if (records.isArray()) {
        for (Json::ArrayIndex i = 0; i < records.size(); ++i) visit(records[i]);
    } else if (records.isObject()) {
        for (const std::wstring& name : records.getMemberNames()) visit(records[name]);
    }
}

void ReportEach(const Json::Value& account, const Json::Value& records,
                std::optional<std::wstring> (*text)(const Json::Value&, const Json::Value&))
{
    ForEachRecord(records, [&](const Json::Value& record) {
        if (const auto tip = text(account, record)) ShowCollectedTip(TradeTipKind, *tip, account);
    });
}

void ReloadAlarmSettings(CZRToolsApp& app)
{
    if (AlertSetWindow* settings = app.AlertSet()) settings->ReloadAlarms();
}

class CollectorHolder : public AlarmWindowHolder<CDlgBlank, CollectorWindow> {
public:
    void StartCollecting() override { m_dialog.StartCollecting(); }
    void StopCollecting() override { m_dialog.StopCollecting(); }
};

}  // namespace

CollectorWindow* MakeCollectorWindow() { return new CollectorHolder; }

BEGIN_MESSAGE_MAP(CDlgBlank, CDialogEx)
    ON_MESSAGE(CDlgBlank::TradeNoticeWndMsg, OnTradeNotice)
END_MESSAGE_MAP()

const std::array<std::uint32_t, 6>& CDlgBlank::CollectedMessages()
{
    static const std::array<std::uint32_t, 6> ids { EAccountStepReplyMsg, StopOrderChangedMsg, TradeDataChangedMsg,
                                                    If::MsgAlarmTriggered,  If::MsgMainFrameReady,  If::MsgSessionNotice };
    return ids;
}

CDlgBlank::~CDlgBlank()
{
    // No delivery may reach the window after this.
    DetachHandler();
    if (GetSafeHwnd()) DestroyWindow();
}

const platform::DialogTemplate& CDlgBlank::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 215, 108, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
        t.Caption(L"Dialog").Font(L"宋体", 9);
        return t;
    }();
    return dialog;
}

bool CDlgBlank::DisconnectNoticeOpen() { return g_disconnectNoticeOpen; }

void CDlgBlank::StartCollecting()
{
    if (!m_msgHandler) return;
    for (const std::uint32_t id : CollectedMessages()) m_msgHandler->AddMsg(id);
}

void CDlgBlank::StopCollecting()
{
    if (!m_msgHandler) return;
    for (const std::uint32_t id : CollectedMessages()) m_msgHandler->RemoveMsg(id);
}

void CDlgBlank::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    const auto& ids = CollectedMessages();
    if (std::find(ids.begin(), ids.end(), msgId) == ids.end()) return;
    msg_item_s item;
    item.msgId = msgId;
    item.value = Json::Value(Json::arrayValue);
    item.value.append(payload);
    if (!extra.isNull()) item.value.append(extra);
    PostToWindow(GetSafeHwnd(), TradeNoticeWndMsg, m_itemPool, std::move(item));
}

LRESULT CDlgBlank::OnTradeNotice(WPARAM pool, LPARAM number)
{
    if (pool != reinterpret_cast<WPARAM>(&m_itemPool)) return 0;
    msg_item_s item;
    if (!m_itemPool.Take(static_cast<std::int32_t>(number), item)) return 0;
    Dispatch(item.msgId, item.value);
    return 0;
}

void CDlgBlank::Dispatch(std::uint32_t msgId, const Json::Value& posted)
{
    const Json::Value& body = posted[0u];
    switch (msgId) {
    case EAccountStepReplyMsg: {
        const Json::Value& raw = body.isObject() ? body[L"RawContent"] : Json::Value::null;
        if (!raw.isArray() || raw.empty()) return;
        Json::Value records(Json::arrayValue);
        for (Json::ArrayIndex i = 1; i < raw.size(); ++i) records.append(raw[i]);
        HandleStepReply(body[L"AccountID"], raw[0u], records);
        return;
    }
    case StopOrderChangedMsg: ReportStopOrder(body); return;
    case TradeDataChangedMsg:
        if (CZRToolsApp* app = CZRToolsApp::Instance()) ReloadAlarmSettings(*app);
        return;
    case If::MsgAlarmTriggered: OnAlarmTriggered(posted); return;
    case If::MsgMainFrameReady: OnMainFrameReady(); return;
    case If::MsgSessionNotice: OnSessionNotice(); return;
    default: return;
    }
}

void CDlgBlank::HandleStepReply(const Json::Value& account, const Json::Value& header, const Json::Value& records)
{
    const int function = WStringToInt(JsonGetWString(header, L"3", L"-1"));
    const int code = WStringToInt(JsonGetWString(header, L"1", L"0"));
    if (code < 0) return;
    if (function == OrderFunction) ReportOrders(account, records);
    else if (function == TradeFunction) ReportTrades(account, records);
}

void CDlgBlank::ReportOrders(const Json::Value& account, const Json::Value& records)
{
    ReportEach(account, records, &OrderTipText);
}

void CDlgBlank::ReportTrades(const Json::Value& account, const Json::Value& records)
{
    ReportEach(account, records, &TradeTipText);
}

void CDlgBlank::ReportStopOrder(const Json::Value& change)
{
    const auto text = StopOrderTipText(change);
    if (!text) return;
    const Json::Value& detail = change.isObject() ? change[L"Detail"] : Json::Value::null;
    const Json::Value& attaches = detail.isObject() ? detail[L"AttachObject"] : Json::Value::null;
    const Json::Value& attach = attaches.isArray() && !attaches.empty() ? attaches[0u] : Json::Value::null;
    ShowCollectedTip(StopOrderTipKind, *text, attach.isObject() ? attach[L"EAccountId"] : Json::Value::null);
}

void CDlgBlank::OnAlarmTriggered(const Json::Value& posted)
{
    CZRToolsApp* app = CZRToolsApp::Instance();
    const HWND main = CollectorMainWindow();
    if (!app || !::IsWindow(main) || !::IsWindowVisible(main)) {
        m_alarmPending = true;
        m_pendingAlarm = posted;
        return;
    }
    app->EnsureAlertSetWindow();
    app->ShowAlertList();
    ReloadAlarmSettings(*app);
    app->PlayAlertSound(posted);
    m_alarmPending = false;
    m_pendingAlarm = Json::Value();
}

void CDlgBlank::OnMainFrameReady()
{
    if (m_alarmPending) {
        if (CZRToolsApp* app = CZRToolsApp::Instance()) {
            // The settings window plays the sound; without it the waiting alarm would stay silent.
            app->EnsureAlertSetWindow();
            ReloadAlarmSettings(*app);
            app->PlayAlertSound(m_pendingAlarm);
        }
        m_alarmPending = false;
        m_pendingAlarm = Json::Value();
    }
    if (const auto instructions = GetNamedService<If::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"NewFunction", { { L"first", L"" } }, {});
}

void CDlgBlank::OnSessionNotice()
{
    if (g_disconnectNoticeOpen) return;
    g_disconnectNoticeOpen = true;
    if (const auto sessions = GetNamedService<If::SessionMgrI, L"QuoteSessionMgr">()) {
        if (const auto session = sessions->FindSessionByType(L"QuoteSession")) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
    }
    ::MessageBoxW(CollectorMainWindow(), L"网络连接已断开，可能原因：\r\n1 账号被踢；\r\n2 连接会话已过期；", L"网络提示",
                  MB_ICONINFORMATION | MB_OK);
    g_disconnectNoticeOpen = false;
}

}  // namespace zrtools
