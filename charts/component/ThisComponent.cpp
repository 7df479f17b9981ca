/*
 * Connects the chart library to its host. Start registers a content window provider, a draw-order
 * service and an instruction provider, starts GDI+, creates the background window and then
 * subscribes to trade messages; Stop undoes the subscriptions and registrations but leaves the
 * window in place. Trade messages arrive in OnVekoNotify, which turns them into trade-state
 * messages and passes cancel answers on to a message box. The box goes through the background
 * window, or through the window agent when that window does not take it.
 */
#include "charts/component/ThisComponent.h"

#include <vector>

#include <mutex>

#include "charts/component/ChartWindowMakers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndBackGround.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/component/ZRGraphApp.h"
#include "charts/component/ZRGraphCW.h"
#include "charts/component/ZRGraphInstruct.h"
#include "charts/tradelines/OrderMoves.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "controls/VKUIFunctions.h"
#include "platform/gdiplus.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/TextFormat.h"

namespace zrgraph {

namespace {

using Veko::Utility::Handle;
namespace Interface = Veko::Interface;

Handle<Interface::ContentWindowSvcI> GraphContentWindowService()
{
    return Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
}
Handle<Interface::InstructSvcI> GraphInstructService()
{
    return Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

std::mutex g_answerBoxLock;
std::function<void(const std::wstring&)> g_answerBoxForTesting;

// A member of a trade answer's record that is a text; empty otherwise.
std::wstring AnswerField(const Json::Value& record, const wchar_t* key)
{
    if (!record.isObject()) return {};
    const Json::Value& field = record[key];
    return field.isString() ? field.asString() : std::wstring();
}

// A member that is a number or the text of one; 0 otherwise.
int AnswerNumber(const Json::Value& record, const wchar_t* key)
{
    if (!record.isObject()) return 0;
    const Json::Value& field = record[key];
    if (field.isIntegral()) return field.asInt();
    return field.isString() ? WStringToInt(field.asString()) : 0;
}

}  // namespace

void ShowCancelAnswerBox(const std::wstring& text)
{
    // Copied under the lock and called outside it, so the replacement may itself call
    // SetCancelAnswerBoxForTesting.
    std::function<void(const std::wstring&)> box;
    {
        std::lock_guard guard(g_answerBoxLock);
        box = g_answerBoxForTesting;
    }
    if (box) {
        box(text);
        return;
    }
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VKUI_MsgBox(nullptr, text.c_str(), L"提示", 0, MB_ICONINFORMATION);
}

void SetCancelAnswerBoxForTesting(std::function<void(const std::wstring&)> box)
{
    std::lock_guard guard(g_answerBoxLock);
    g_answerBoxForTesting = std::move(box);
}

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

// The background windows stay for the process, as the library stays mapped: kept here, they
// are still reachable once their component object is gone.
static std::vector<CWndBackGround*>& ThisComponentBackGroundWindows()
{
    // Never destroyed: the windows outlive the process's exit handlers too.
    static auto* windows = new std::vector<CWndBackGround*>();
    return *windows;
}

ThisComponent::~ThisComponent()
{
    // Stop keeps a provider whose service is gone; such leftovers are released here.
    m_instructProvider = {};
    m_contentWindowProvider = {};
    m_drawOrderService = {};
}

bool ThisComponent::Start()
{
    SetTradeLineFactory(&MakeLibraryTradeLine);
    if (const auto contentWindows = GraphContentWindowService()) {
        m_contentWindowProvider = Handle<CZRGraphCW>(new CZRGraphCW());
        if (m_contentWindowProvider)
            contentWindows->RegisterProvider(Handle<Interface::ContentWindowProviderI>(m_contentWindowProvider));
    }
    if (const auto registry = GetAPIMgr()) {
        const ChartPartMakers parts = GetChartPartMakers();
        if (parts.drawOrderService) {
            if (Handle<Interface::ServiceInterfaceI> service = parts.drawOrderService()) {
                registry->RegisterAPI(service);
                // Kept so that Stop can unregister this very object.
                m_drawOrderService = service;
            }
        }
    }
    if (const auto instructions = GraphInstructService()) {
        m_instructProvider = Handle<ZRGraphInstruct>(new ZRGraphInstruct());
        if (m_instructProvider)
            instructions->RegisterProvider(Handle<Interface::InstructProviderI>(m_instructProvider),
                                           { { L"AutoUpdate", L"true" } });
    }
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    // Called for its effect: the first call builds the manager, with its settings, colours, pens
    // and fonts, before a chart asks for them.
    GetUIPropertyMgr();
    GetWndMsgAgent();
    // Stop leaves the window alone, so a second Start on the same object uses it again.
    if (!m_backGround) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        m_backGround = new CWndBackGround();
        if (!m_backGround->Make()) {
            delete m_backGround;
            m_backGround = nullptr;
        } else {
            // Only a window that was really made is recorded; a failed one has been deleted and
            // its pointer cleared, so ShowAnswerOnUIThread goes to the agent.
            ThisComponentBackGroundWindows().push_back(m_backGround);
        }
    }
    // Subscribing comes last, when the background window can already take answers.
    for (const std::uint32_t id : TradeNoticeIds) AddMsg(id);
    AddMsg(MsgSmartOrderNotice);
    return true;
}

bool ThisComponent::Stop()
{
    // The reverse of Start: the subscriptions end before the registered objects go.
    for (const std::uint32_t id : TradeNoticeIds) RemoveMsg(id);
    RemoveMsg(MsgSmartOrderNotice);
    if (const auto registry = GetAPIMgr()) {
        if (m_drawOrderService) registry->UnregisterAPI(m_drawOrderService);
    }
    m_drawOrderService = {};
    // The handle is cleared only after unregistering; with no service it stays until the
    // destructor.
    if (const auto contentWindows = GraphContentWindowService(); contentWindows && m_contentWindowProvider) {
        contentWindows->UnregisterProvider(Handle<Interface::ContentWindowProviderI>(m_contentWindowProvider));
        m_contentWindowProvider = {};
    }
    if (const auto instructions = GraphInstructService(); instructions && m_instructProvider) {
        instructions->UnregisterProvider(Handle<Interface::InstructProviderI>(m_instructProvider), {});
        m_instructProvider = {};
    }
    return true;
}

void ThisComponent::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}

// Handles three cases in turn: smart-order notices, other trade notices, and trade answers.
// MsgTradeStateChanged is posted with a null value: it says that something changed, not what.
void ThisComponent::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId == MsgSmartOrderNotice) {
        // A re-order that failed may be the replacement of an order moved by its line.
        if (AnswerNumber(payload, L"State") == 4 && AnswerNumber(payload, L"SubState") == 4) {
            OrderMoves::Instance().ReplacementRefused();
            PostJsonMsg(MsgTradeStateChanged, Json::Value());
        }
        return;
    }
    if (msgId != MsgTradeAnswer) {
        for (const std::uint32_t id : TradeNoticeIds) {
            if (id == msgId) PostJsonMsg(MsgTradeStateChanged, Json::Value());
        }
        return;
    }
    if (!payload.isObject() || !payload.isMember(L"RawContent")) {
        // An answer without readable content still counts as a possible change.
        PostJsonMsg(MsgTradeStateChanged, Json::Value());
        return;
    }
    // The answer's record, or the first of an array of them.
    const Json::Value& raw = payload[L"RawContent"];
    Json::Value record;
    if (raw.isObject()) record = raw;
    else if (raw.isArray() && raw.size() > 0) record = raw[0u];
    // Member 3 chooses the branch: 56005 and 56006 only post a state change, 6022 goes on to the
    // cancel handling and other values end here.
    const int function = WStringToInt(AnswerField(record, L"3"));
    if (function == 56005 || function == 56006) {
        PostJsonMsg(MsgTradeStateChanged, Json::Value());
        return;
    }
    if (function != 6022) return;
    // A refusal does not end the handling: with "-1" in member 1 the refused cancel is reported to
    // OrderMoves and a state change posted, and the answer below may still be shown.
    if (AnswerNumber(record, L"1") < 0) {
        OrderMoves::Instance().CancelRefused();
        PostJsonMsg(MsgTradeStateChanged, Json::Value());
    }
    const std::wstring key = AnswerField(record, L"5");
    const std::wstring answer = AnswerField(record, L"2");
    // Only an answer that matches a pending cancel is shown, so cancels not noted there stay
    // silent.
    if (!TakePendingCancel(key, answer)) return;
    if (!answer.empty()) ShowAnswerOnUIThread(answer);
}

void ThisComponent::ShowAnswerOnUIThread(const std::wstring& text)
{
    if (m_backGround && m_backGround->ShowAnswerLater(text)) return;
    // The task runs later than this call, so it holds its own copy of the text.
    GetWndMsgAgent()->PostTask([text] { ShowCancelAnswerBox(text); });
}

}  // namespace zrgraph
