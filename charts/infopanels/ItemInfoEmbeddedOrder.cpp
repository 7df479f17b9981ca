// The item information panel's embedded order area of "委": the lock notice ("交易未登录，请点此登录"
// or "交易已锁定，请点此解锁") and its click, the order window at `orderArea` with the instrument
// handed over, and the trade add-ins' close request and wheel hand-over. A cell of a
// multi-stock window (`windowKind` 0) has no order area: every operation here does nothing there.
#include <memory>

#include "charts/component/ZRGraphInstruct.h"
#include "charts/element/TextGraph.h"
#include "charts/infopanels/EmbeddedTradeWnd.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "controls/NoTradeEngine.h"
#include "platform/afx/afxwin.h"
#include "platform/format.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LoginUIInterface.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTI.h"
#include "sdk/quote/MarketCategory.h"
#include "sdk/window/ContentWindowI.h"

using Veko::Utility::Handle;

namespace {

constexpr const wchar_t* EmbeddedOrderNotLoggedIn = L"交易未登录，请点此登录";
constexpr const wchar_t* EmbeddedOrderLocked = L"交易已锁定，请点此解锁";
constexpr int EmbeddedOrderCloseCommand = 1003;
constexpr int EmbeddedOrderCloseSubCommand = 6;
// The TradeMainSize value that lets a click on the lock notice through to ShowTrade even when
// TradeMainShow is not 1.
constexpr int EmbeddedOrderMainSizeShown = 8;

// 0 without the engine or the property.
int EmbeddedOrderEngineProperty(const wchar_t* name)
{
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    return engine ? engine->GetProperty(name) : 0;
}

}  // namespace

// Checks the login first, then the lock, and shows the order window only when both pass. Callers
// redraw beforehand, so that orderArea is current.
void CItemInfoGraph::UpdateEmbeddedOrderArea()
{
    if (windowKind == 0) return;
    if (!zrgraph::ZRGraphInstruct::CheckTradeLogin(stock)) {
        // Hiding comes before the notice, because HideEmbeddedOrderArea hides the notice too; the
        // other way round nothing would be left to click.
        HideEmbeddedOrderArea();
        ShowLockNotice(EmbeddedOrderNotLoggedIn, 0);
        return;
    }
    if (levelorder::TradingLocked()) {
        HideEmbeddedOrderArea();
        ShowLockNotice(EmbeddedOrderLocked, 1);
        return;
    }
    if (lockNotice) lockNotice->SetVisible(false);
    const std::wstring kind = Veko::GetMarketCategoryName(stock);
    // For other categories the call ends here, with the notice hidden and no order window brought
    // up.
    if (kind != L"外盘" && kind != L"期货") return;
    ShowEmbeddedOrderWindow();
    Invalidate();
}

// Creates the window on first use and reuses it afterwards. If CreateArea fails, the object stays
// and the next call tries again.
void CItemInfoGraph::ShowEmbeddedOrderWindow()
{
    if (windowKind == 0) return;
    ElementHost* host = GetHost();
    if (!host || !host->hwnd) return;
    CWnd* parent = CWnd::FromHandle(host->hwnd);
    if (!tradeWindow) tradeWindow = std::make_unique<CEmbeddedTradeWnd>();
    if (!tradeWindow->GetSafeHwnd() && !tradeWindow->CreateArea(parent)) return;
    // The host window may differ from the one the area was created in, and MoveWindow takes
    // orderArea relative to the parent, so the parent is set first.
    tradeWindow->SetParent(parent);
    tradeWindow->ShowWindow(SW_SHOW);
    tradeWindow->MoveWindow(&orderArea, TRUE);
    SyncEmbeddedOrderStock();
}

// Does nothing until the window exists. The view, if there is one, gets the instrument directly.
void CItemInfoGraph::SyncEmbeddedOrderStock()
{
    if (windowKind == 0 || !tradeWindow || !tradeWindow->GetSafeHwnd()) return;
    if (const auto& view = tradeWindow->View()) {
        Json::Value extra(Json::objectValue);
        extra[L"ActivityFromMarket"] = true;
        view->SetActiveStock(stock, std::wstring(), extra);
    }
    // Posted, not sent, so the window handles it from the message queue after this call has gone
    // on.
    tradeWindow->PostMessage(CEmbeddedTradeWnd::StockHandedMsg, 0, 0);
}

void CItemInfoGraph::HideEmbeddedOrderArea()
{
    if (windowKind == 0) return;
    HideTradeWindow();
    if (lockNotice) lockNotice->SetVisible(false);
}

// Hides without destroying, so the window and its view are there for the next showing. It does not
// look at windowKind, which lets SelectBottomTab call it for any panel.
void CItemInfoGraph::HideTradeWindow()
{
    if (tradeWindow && tradeWindow->GetSafeHwnd()) tradeWindow->ShowWindow(SW_HIDE);
}

// The mode decides what OnPromptClick does: 0 opens the login, 1 leads to unlocking. Text and mode
// must be set together, or the click would not match the words.
void CItemInfoGraph::ShowLockNotice(const std::wstring& text, int mode)
{
    if (!lockNotice) return;
    lockNoticeMode = mode;
    lockNotice->m_text = text;
    lockNotice->SetVisible(true);
}

// The request carries the window's id and this panel's element id. The add-in's answer is not
// used.
void CItemInfoGraph::CloseAddinWindow(int id, const wchar_t* addin)
{
    if (windowKind == 0) return;
    const auto function = levelorder::AddinFunction(addin);
    if (!function) return;
    Veko::Interface::VKTFunctionRecord record;
    Veko::Interface::WriteTradeRequest(record, 0, EmbeddedOrderCloseCommand, EmbeddedOrderCloseSubCommand, id,
                                       static_cast<int>(GetElementId()));
    Json::Value result;
    Json::Value extra;
    function->InvokeFunction(&record, Json::Value(), result, extra);
}

// Works on a copy because PreTranslateMessage takes a changeable message; the caller's stays as it
// was. Only a result of exactly 1 counts as handled.
bool CItemInfoGraph::ForwardWheelToForeignAddin(const MSG* message)
{
    if (windowKind == 0 || !message) return false;
    const auto function = levelorder::AddinFunction(L"VKTAddinPublic");
    if (!function) return false;
    MSG copy = *message;
    return function->PreTranslateMessage(&copy) == 1;
}

void CItemInfoGraph::OnPromptClick()
{
    if (windowKind == 0) return;
    if (lockNoticeMode == 0) {
        // The login may have succeeded since the notice was shown, and then no second dialog is
        // wanted.
        if (zrgraph::ZRGraphInstruct::CheckTradeLogin(stock)) return;
        const auto login = Veko::Kernel::GetNamedService<Veko::Interface::LoginUIInterface, L"TradeLogin">();
        if (!login) {
            // No trade engine to log in to: the click says so rather than nothing.
            const ElementHost* host = GetHost();
            ShowNoTradeEngine(host ? host->hwnd : HWND());
            return;
        }
        // Screen coordinates, so the login opens where the user clicked. The options below are
        // passed as the texts "false" and "true", not as booleans.
        POINT cursor {};
        ::GetCursorPos(&cursor);
        Json::Value options(Json::objectValue);
        options[L"Relogin"] = L"false";
        options[L"DisableMinimize"] = L"true";
        login->ShowTradeLogin(cursor.x, cursor.y, options);
        return;
    }
    if (lockNoticeMode != 1) return;
    const int shown = EmbeddedOrderEngineProperty(L"TradeMainShow");
    const int size = EmbeddedOrderEngineProperty(L"TradeMainSize");
    // One of the two conditions is enough: size 8 with shown 0 goes on, and so does shown 1 with
    // any size. Without the engine both are 0 and the click ends here.
    if (size != EmbeddedOrderMainSizeShown && shown != 1) return;
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ShowTrade", {}, {});
}
