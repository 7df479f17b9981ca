/*
 * Hosts the order panels inside page windows and turns dropped or drawn price lines into orders. A
 * window from CreateContentWindow starts without a panel: Subclass, or failing that SetParent,
 * calls MakePanel, which builds the one dialog of its kind and loads the stock kept by
 * SetActiveStock or found in the page's stored data. Instructions take another path: ExecuteJson
 * checks the JSON and a valid request reaches a hidden dialog through HiddenEntry, while Execute,
 * the text form, sends nothing. m_lastSent holds the latest instruction's result, so it must be
 * read before the next one runs.
 */
#include "TradeContentWindows.h"

#include <cmath>

#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::TradeStandIn {

namespace {

constexpr const wchar_t* EmbeddedType = L"CWDlgTradeEmbedded";
constexpr const wchar_t* NormalType = L"CWDlgTradeNormal";
constexpr const wchar_t* FastMouseType = L"CWFastMousePanel";
constexpr const wchar_t* DragModifyInstruct = L"DragAndModifyOrder";
constexpr const wchar_t* DrawLineInstruct = L"EndDrawLineOrder";
// The cloud's condition orders, which the stand-in has no server for.
constexpr const wchar_t* CloudInstructs[] = { L"AddProfitLossConditionOrder", L"DeleteConditionOrder",
                                              L"ModifyConditionOrder", L"ModifyProfitLossConditionOrder" };

// The match is exact, so a name added to CloudInstructs is both listed by GetInstructs and
// answered with the log line without further code.
bool IsCloudInstruct(const std::wstring& name)
{
    for (const wchar_t* cloud : CloudInstructs)
        if (name == cloud) return true;
    return false;
}

std::wstring ContentText(const Json::Value& record, const wchar_t* key) { return JsonGetWString(record, key, L""); }

// A missing, non-integral or stale handle gives a null window, so the order goes on without an
// owner instead of failing.
HWND InstructOwner(const Json::Value& params)
{
    const Json::Value& handle = params.isObject() ? params[L"HWND"] : Json::Value::null;
    const HWND owner(handle.isIntegral() ? static_cast<std::uint32_t>(handle.asInt64()) : 0u);
    return ::IsWindow(owner) ? owner : HWND();
}

}  // namespace

// ---- TradePanelWindow ----

TradePanelWindow::TradePanelWindow(Kind kind, const Interface::ContentWindowParams& params)
    : VKTContentWindow2(params), m_kind(kind)
{
}

TradePanelWindow::~TradePanelWindow()
{
    // reset() empties each pointer before it deletes the dialog, so a PanelHandle call made during
    // the teardown does not return the dying panel.
    m_normal.reset();
    m_fastMouse.reset();
}

// Null until the dialog has a window, which is how MakePanel and SetParent decide whether a panel
// must still be made. A window holds one of the two dialogs at most.
HWND TradePanelWindow::PanelHandle() const
{
    if (m_normal) return m_normal->m_hWnd;
    if (m_fastMouse) return m_fastMouse->m_hWnd;
    return HWND();
}

bool TradePanelWindow::MakePanel(HWND parent)
{
    // Subclass and SetParent can both lead here. A panel that already has a window is kept, and
    // this call does not move it to the new parent.
    if (PanelHandle()) return true;
    bool made = false;
    if (m_kind == Kind::Normal) {
        m_normal = std::make_unique<CDlgTradeNormal>();
        made = m_normal->MakePanel(parent);
    } else {
        m_fastMouse = std::make_unique<CFastMousePanelDlg>();
        made = m_fastMouse->MakePanel(parent);
    }
    // Dropping the failed dialog keeps PanelHandle null, so a later SetParent can try again.
    if (!made) {
        m_normal.reset();
        m_fastMouse.reset();
        return false;
    }
    AttachHwnd(PanelHandle());
    // A page's cell names its instrument only in its stored data; a stock given before the
    // panel was made is loaded now.
    STKPTR stock = m_stock;
    // A stock from SetActiveStock wins; the stored one is read only while m_stock has no code.
    // ActiveStock may be text or an object, and with another type the code stays empty and nothing
    // is loaded.
    if (stock.VKCode.empty())
        if (const auto unit = GetPersistentDataUnit(0)) {
            const Json::Value data = unit->GetData();
            const Json::Value& active = data.isObject() ? data[L"ActiveStock"] : Json::Value::null;
            if (active.isString()) stock.FromText(active.asString());
            if (active.isObject()) stock.FromJson(active);
        }
    if (!stock.VKCode.empty()) LoadPanelStock(stock);
    return true;
}

void TradePanelWindow::Subclass()
{
    VKTContentWindow2::Subclass();
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    if (::IsWindow(main)) MakePanel(main);
}

void TradePanelWindow::SetParent(HWND parent)
{
    VKTContentWindow2::SetParent(parent);
    // Without a main window at Subclass the panel is made under its first parent.
    if (const HWND panel = PanelHandle())
        ::SetParent(panel, parent);
    else if (::IsWindow(parent))
        MakePanel(parent);
}

void TradePanelWindow::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    VKTContentWindow2::Move(x, y, width, height);
    if (const HWND panel = PanelHandle()) ::MoveWindow(panel, x, y, width, height, TRUE);
}

void TradePanelWindow::SetActiveStock(const STKPTR& stock, const std::wstring& text, const Json::Value& value)
{
    VKTContentWindow2::SetActiveStock(stock, text, value);
    // Stored even without a panel: LoadPanelStock then does nothing, and MakePanel picks the stock
    // up later.
    m_stock = stock;
    LoadPanelStock(stock);
}

void TradePanelWindow::LoadPanelStock(const STKPTR& stock)
{
    if (m_fastMouse && m_fastMouse->m_hWnd) m_fastMouse->LoadStock(stock);
    if (m_normal && m_normal->m_hWnd) {
        // Without the quote service or an item for this stock the panel still loads, with an empty
        // name. LoadStock comes first so that RefreshOrders runs with the new stock in place.
        const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
        m_normal->LoadStock(stock, item ? item->Name : std::wstring());
        m_normal->RefreshOrders();
    }
}

Json::Value TradePanelWindow::Do(const Json::Value& input)
{
    // Other functions, and a window of the FastMouse kind, are passed over. The caller gets null
    // either way and cannot tell whether the price was taken.
    if (input.isObject() && input[L"Function"] == Json::Value(L"SyncPrice") && m_normal && m_normal->m_hWnd)
        m_normal->SyncPrice(input[L"ActivityParam"]);
    return Json::Value();
}

// ---- TradeWindowProvider ----

Utility::Handle<Interface::ContentWindowI> TradeWindowProvider::CreateContentWindow(const std::wstring& type,
                                                                                   Interface::ContentWindowParams& params)
{
    if (type == MoneyBarType) return Utility::Handle<Interface::ContentWindowI>(new MoneyBarWindow());
    // The two CWDlgTrade types share one kind and differ only by the later SetType. An unknown
    // type returns an empty handle before a window is allocated.
    TradePanelWindow::Kind kind;
    if (type == EmbeddedType || type == NormalType)
        kind = TradePanelWindow::Kind::Normal;
    else if (type == FastMouseType)
        kind = TradePanelWindow::Kind::FastMouse;
    else
        return {};
    auto* made = new TradePanelWindow(kind, params);
    // The handle takes the window before the setters run; the raw pointer stays for calls on the
    // derived type.
    Utility::Handle<Interface::ContentWindowI> window(made);
    made->SetType(type);
    if (const auto id = params.find(L"PersistentDataID"); id != params.end() && !id->second.empty())
        made->SetPersistentDataID(id->second);
    if (const auto id = params.find(L"TransientDataID"); id != params.end() && !id->second.empty())
        made->SetTransientDataID(id->second);
    return window;
}

std::shared_ptr<Interface::ContentWindowTypes> TradeWindowProvider::GetContentWindowTypes()
{
    // These names must match the ones CreateContentWindow compares, or a listed type would come
    // back as an empty handle. The flags are text, "true" or "false", not bools.
    return std::make_shared<Interface::ContentWindowTypes>(Interface::ContentWindowTypes {
        { { L"Type", EmbeddedType }, { L"Name", L"嵌入式下单" }, { L"Public", L"false" }, { L"MenuName", L"嵌入式下单" } },
        { { L"Type", NormalType }, { L"Name", L"传统下单" }, { L"Public", L"true" }, { L"MenuName", L"传统下单" } },
        { { L"Type", FastMouseType }, { L"Name", L"快鼠下单" }, { L"Public", L"true" }, { L"MenuName", L"快鼠下单" } },
        { { L"Type", MoneyBarType }, { L"Name", L"资金栏" }, { L"Public", L"false" }, { L"MenuName", L"资金栏" } } });
}

// ---- TradeOrderInstructions ----

TradeOrderInstructions::TradeOrderInstructions(LogLine log) : m_log(std::move(log)) {}

// Both order paths come through here. Make runs before each use, also on a kept dialog; if it
// fails, the dialog is dropped and the next order starts with a fresh one. m_hidden keeps
// ownership, so callers must not hold the pointer past Close.
CHideOrderDlg* TradeOrderInstructions::HiddenEntry()
{
    if (!m_hidden) m_hidden = std::make_unique<CHideOrderDlg>();
    if (!m_hidden->Make()) {
        m_hidden.reset();
        Log(L"委托线拖动改单: 无法建立下单入口，未发送");
        return nullptr;
    }
    return m_hidden.get();
}

void TradeOrderInstructions::Close() { m_hidden.reset(); }

void TradeOrderInstructions::Log(const std::wstring& line)
{
    // The lock is held while m_log runs, so lines from several threads do not overlap. The
    // callback must not log through this object again, since the mutex is not recursive.
    std::lock_guard guard(m_logLock);
    if (m_log) m_log(line);
}

std::shared_ptr<Interface::InstructRecords> TradeOrderInstructions::GetInstructs(const Interface::InstructParams&)
{
    auto records = std::make_shared<Interface::InstructRecords>();
    const auto add = [&records](const wchar_t* name, const wchar_t* title) {
        records->push_back({ { L"Instruct", name }, { L"Name", title }, { L"Description", L"" }, { L"Searchable", L"0" } });
    };
    // The names are the ones ExecuteJson compares. The cloud instructions are listed too, although
    // running them only logs a line.
    add(DragModifyInstruct, L"委托线拖动改单");
    add(DrawLineInstruct, L"画线下单");
    for (const wchar_t* cloud : CloudInstructs) add(cloud, L"条件单");
    return records;
}

void TradeOrderInstructions::ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra)
{
    // Cleared first, so an unknown or refused instruction cannot leave the previous one's true
    // behind.
    m_lastSent = false;
    if (name == DragModifyInstruct) {
        m_lastSent = DragAndModify(params);
        // The line shows the move on its way only when it went out.
        if (!extra.isObject()) extra = Json::Value(Json::objectValue);
        extra[L"Sent"] = m_lastSent;
        return;
    }
    // Only an explicit false means no condition. {"Condition": false} goes on to DrawLineOrder,
    // while a missing key counts as a condition and ends in the log line.
    const bool condition = !(params.isObject() && params[L"Condition"] == Json::Value(false));
    if (name == DrawLineInstruct && !condition) {
        m_lastSent = DrawLineOrder(params);
        return;
    }
    if (name == DrawLineInstruct || IsCloudInstruct(name)) Log(name + L": 云条件单不可用，未发送");
}

Json::Value TradeOrderInstructions::Execute(const std::wstring& name, const Interface::InstructParams& params,
                                            const Interface::InstructParams&)
{
    // The text form carries no order: only the cloud's answer applies.
    m_lastSent = false;
    if (name == DrawLineInstruct || IsCloudInstruct(name)) {
        // Values are strings in this form, so "false" is compared as text. It only selects the
        // wording of the log line.
        const auto condition = params.find(L"Condition");
        if (name == DrawLineInstruct && condition != params.end() && condition->second == L"false")
            Log(name + L": 参数不全，未下单");
        else
            Log(name + L": 云条件单不可用，未发送");
    }
    return Json::Value();
}

bool TradeOrderInstructions::DragAndModify(const Json::Value& params)
{
    const Json::Value withdraw = params.isObject() ? params[L"OrdersToWithdraw"] : Json::Value();
    const Json::Value replace = params.isObject() ? params[L"NewOrders"] : Json::Value();
    // Both lists must be arrays of the same non-zero length: two orders to withdraw with one new
    // order are refused as a whole. The check comes before HiddenEntry, so a malformed request
    // does not create the dialog.
    if (!withdraw.isArray() || !replace.isArray() || withdraw.size() == 0 || withdraw.size() != replace.size()) {
        Log(L"DragAndModifyOrder: 改单参数不正确，未发送");
        return false;
    }
    CHideOrderDlg* hidden = HiddenEntry();
    return hidden && hidden->Modify(withdraw, replace, InstructOwner(params));
}

// Checks contract, price and side in that order; the first failure logs one line and returns false
// before the hidden dialog is touched.
bool TradeOrderInstructions::DrawLineOrder(const Json::Value& params)
{
    STKPTR stock { -1, L"", -1, -1 };
    if (params.isObject() && params[L"ActiveStock"].isObject()) stock.FromJson(params[L"ActiveStock"]);
    const Json::Value& priceValue = params.isObject() ? params[L"Price"] : Json::Value::null;
    // A missing or non-numeric price becomes NaN, which the isfinite check below refuses together
    // with zero and negative prices.
    const double price = (priceValue.isDouble() || priceValue.isIntegral()) ? priceValue.asDouble() : std::nan("");
    const auto contracts = Kernel::GetNamedService<Interface::VKTContractI, L"VKTContract">();
    Json::Value contract;
    if (!contracts || stock.VKCode.empty() || !contracts->GetContractInfo(contract, Json::Value(), stock.ToJson()) ||
        !contract.isObject()) {
        Log(L"EndDrawLineOrder: 合约不存在，未下单");
        return false;
    }
    if (!std::isfinite(price) || price <= 0) {
        Log(L"EndDrawLineOrder: 价格无效，未下单");
        return false;
    }
    // The side the dialog chose, else a buy under the last price and a sell over it.
    std::wstring side = ContentText(params, L"Side");
    if (side != L"0" && side != L"1") {
        side.clear();
        const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
        DynItemData quote {};
        // PriceRate must be positive before it divides. Quote 35300 at rate 10 gives a last price
        // of 3530: a line at 3520 buys ("0"), one at 3540 sells ("1"), and one at exactly 3530
        // leaves the side empty and is refused below.
        if (item && item->PriceRate > 0 && quotes->CopyQuote(stock, &quote, sizeof quote) > 0 && quote.Now > 0) {
            const double last = static_cast<double>(quote.Now) / item->PriceRate;
            if (price < last) side = L"0";
            if (price > last) side = L"1";
        }
    }
    if (side.empty()) {
        Log(L"EndDrawLineOrder: 无法确定买卖方向，未下单");
        return false;
    }
    // params is an object here, as the stock could not have been filled otherwise. A missing,
    // fractional or non-positive amount becomes one lot.
    const Json::Value& amount = params[L"Amount"];
    const int lots = amount.isIntegral() && amount.asInt() > 0 ? amount.asInt() : 1;
    const int decimals = JsonGetInt(contract, L"Deci", -1);
    Json::Value order(Json::objectValue);
    // Exchange and code are taken from the contract record, not from the line's stock, so the
    // order names the contract as the account lists it.
    order[L"54"] = ContentText(contract, L"54");
    order[L"63"] = ContentText(contract, L"63");
    order[L"112"] = side;
    order[L"117"] = L"0";
    // With Deci 2 a price of 3520.5 is written "3520.50"; a record without Deci gives -1 and uses
    // %g.
    order[L"129"] = decimals >= 0 ? platform::FormatW(L"%.*f", decimals, price) : platform::FormatW(L"%g", price);
    order[L"130"] = std::to_wstring(lots);
    CHideOrderDlg* hidden = HiddenEntry();
    return hidden && hidden->Insert(order, InstructOwner(params));
}

}  // namespace Veko::TradeStandIn
