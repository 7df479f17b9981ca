// The status bar's index ticker, its quote hand-off and the quote session's state.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cwctype>

#include "frame/app/FrameLog.h"
#include "frame/bars/DlgStatusBar.h"
#include "frame/bars/StatusQuoteSubscriber.h"
#include "frame/options/FrameOptions.h"
#include "frame/panels/StatebarCfg.h"
#include "frame/panels/StatusBarMessage.h"
#include "frame/panels/StatusBarStatic.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/theme/FrameTheme.h"
#include "platform/gdiplus.h"
#include "platform/windlg.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/LoginI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionI.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/kernel/JPath.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

namespace {

namespace If = Veko::Interface;
using Veko::STKPTR;

// A field may have at most 63 characters.
constexpr std::size_t FieldLimit = 64;

// A missing key and a value that is not a string both give empty text, so a damaged record still
// loads.
std::wstring Member(const Json::Value& element, const wchar_t* key)
{
    const Json::Value& value = element[key];
    return value.isString() ? value.asString() : std::wstring();
}

// Numbers beyond the range of int stop at its ends: 5000000000 gives 2147483647. True gives 1, and
// text, even "7", gives 0.
int IntMember(const Json::Value& element, const wchar_t* key)
{
    const Json::Value& value = element[key];
    if (value.isInt64()) return static_cast<int>(std::clamp<long long>(value.asInt64(), INT32_MIN, INT32_MAX));
    if (value.isDouble()) return static_cast<int>(std::clamp(value.asDouble(), double(INT32_MIN), double(INT32_MAX)));
    if (value.isBool()) return value.asBool() ? 1 : 0;
    return 0;
}

std::wstring NoBlanks(std::wstring text)
{
    std::erase_if(text, [](wchar_t c) { return std::iswspace(c); });
    return text;
}

// The field from `pos` up to the next comma; false when it has 64 characters or more.
bool NextCommaField(const std::wstring& text, std::size_t& pos, std::wstring& field)
{
    // Without a further comma the search gives npos, and the minimum turns that into the end of
    // the text, so the last field needs no comma after it.
    const std::size_t end = std::min(text.find(L',', pos), text.size());
    const std::size_t length = end - std::min(pos, end);
    field.clear();
    const bool taken = length < FieldLimit;
    if (taken) field = text.substr(pos, length);
    // Steps over the comma even when the field was too long, so the next call starts at the next
    // field. With "1,ABC" pos goes from 0 to 2 and then to 5, the end.
    pos = end < text.size() ? end + 1 : end;
    return taken;
}

// Skips blanks, takes one sign and stops at the first character that is no digit: " -12a" gives
// -12. Text without digits gives 0.
int LeadingInt(const std::wstring& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && value < 0x7fffffff; ++i) value = value * 10 + (text[i] - L'0');
    return static_cast<int>(negative ? -value : value);
}

// The format must hold exactly one floating point placeholder, as a single double is passed.
std::wstring Format(const wchar_t* format, double value)
{
    wchar_t text[128];
    swprintf(text, 128, format, value);
    return text;
}

// Makes a format from a number of decimals: 2 gives "%.2f", where the doubled percent sign leaves
// one behind. The clamp turns a negative count into 0 and keeps the format short enough for its
// buffer.
std::wstring FixedFormat(int decimals)
{
    wchar_t format[16];
    swprintf(format, 16, L"%%.%df", std::clamp(decimals, 0, 10));
    return format;
}

// Values above 10000 either way are written with Chinese units. The rest goes through %g, which
// keeps six significant digits: 1234.5678 becomes 1234.57, and exactly 10000 stays "10000".
std::wstring CountText(double value)
{
    if (std::abs(value) > 10000) {
        std::wstring text;
        FormatChineseUnits(text, value);
        return text;
    }
    return Format(L"%g", value);
}

void WriteBarLog(const std::wstring& text)
{
    if (If::LoggerMgrI* manager = GetFrameLoggerMgr())
        manager->Write(FrameLoggerId, FrameLogInfo, 5, L"框架状态栏组件", text, L"");
}

// The position in the table is the session status, so the order must match the numbers used in
// OnSessionStatus, where 5 is connected. A status outside 0 to 7 gives empty text.
const wchar_t* StateText(int status)
{
    static const wchar_t* texts[] = { L"未连接", L"连接中", L"连接中", L"认证中", L"已认证", L"已连接", L"等待重连", L"重连中" };
    return status >= 0 && status <= 7 ? texts[status] : L"";
}

// The handle is empty when there is no session manager, so callers test it before use.
Veko::Utility::Handle<If::SessionI> QuoteSession()
{
    if (const auto sessions = Veko::Kernel::GetNamedService<If::SessionMgrI, L"QuoteSessionMgr">())
        return sessions->FindSessionByType(L"QuoteSession");
    return {};
}

Json::Value LoginState(const wchar_t* state)
{
    Json::Value body(Json::objectValue);
    body[L"SessionType"] = L"QuoteSession";
    body[L"State"] = state;
    return body;
}

}  // namespace

// Reads back the text that OnQuoteUpdate writes: "1,ABC" gives market 1 and code ABC. A code of 64
// characters or more comes out empty.
STKPTR ParseStockText(const std::wstring& text)
{
    std::size_t pos = 0;
    std::wstring market, code;
    NextCommaField(text, pos, market);
    NextCommaField(text, pos, code);
    return STKPTR(LeadingInt(market), code, -1, -1);
}

// Passes on which stock changed, not its quote. A posted message carries just numbers, so the
// stock goes into the container's string table and its id into the message. OnQuoteRowChanged
// takes it out there, and UpdateTickerRow then fetches the current quote itself.
void CQuoteSubscriber::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    if (!push || !IsStockWanted(push->Stock, false)) return;
    const HWND window = Window();
    const auto container = GetContainer();
    if (!window || !container) return;
    std::wstring text = std::to_wstring(push->Stock.MarketID) + L"," + push->Stock.VKCode;
    if (text.size() > 127) text.resize(127);
    const std::int32_t id = container->AddString(text);
    // The text leaves the table when nobody will take it.
    if (!::PostMessageW(window, TickerRowChangedMsg, static_cast<WPARAM>(id), 0)) container->RemoveString(id);
}

// Rebuilds the ticker from the settings: clears the three items, reads the rows, subscribes their
// stocks and draws each row once. Without a subscriber it stops after the clearing, and the old
// rows stay.
void CDlgStatusBar::LoadTicker()
{
    for (int key : { Index0, Index1, Index2 })
        if (CStatusBarStatic* item = GetItem(key)) {
            item->ClearMessages();
            item->Invalidate();
        }
    if (!m_subscriber) return;
    m_subscriber->ClearStocks();
    m_rows.clear();
    StatebarCfg& cfg = StatebarCfg::Instance();
    cfg.Load();
    const Json::Value list = cfg.GetIndexCfg();
    const auto base = Veko::Kernel::GetNamedService<If::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (list.isArray() || list.isObject()) {
        for (const Json::Value& element : list) {
            TickerRow row;
            row.name = NoBlanks(Member(element, L"markname"));
            row.extraKind = Member(element, L"combosel");
            row.priceText = Member(element, L"lastpri");
            row.changeText = Member(element, L"lastrise");
            row.extraText = Member(element, L"lastoptval");
            row.stock = STKPTR(IntMember(element, L"marketid"), Member(element, L"code"), -1, -1);
            // NextCommaField would refuse a code this long on its way back from a quote message.
            // The row is kept with an empty code, and so it gets no quotes.
            if (row.stock.VKCode.size() >= FieldLimit) row.stock.VKCode.clear();
            Veko::BaseItemData item;
            if (base && !row.stock.VKCode.empty() && base->GetItemDataTo(row.stock, item)) {
                row.priceFormat = FixedFormat(item.Deci);
                m_subscriber->AddStock(row.stock);
            }
            // The row is added even when its stock is unknown. The position in m_rows decides
            // where a row is shown and which row a double click means, so leaving one out would
            // shift those after it.
            m_rows.push_back(std::move(row));
        }
    }
    // One refresh after the loop covers all the stocks added above.
    if (const auto subscriptions = Veko::Kernel::GetNamedService<If::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        subscriptions->RefreshSubscriptions(Json::Value());
    // Draws the values already at hand instead of waiting for the next push. The loop runs over a
    // copy because UpdateTickerRow writes to m_rows, and the stock it gets is a reference.
    for (const TickerRow& row : std::vector<TickerRow>(m_rows)) UpdateTickerRow(row.stock);
}

// Finds the row of the stock, works out its texts from the current quote, keeps them in the row
// and shows them. When no row matches, or the stock's base data cannot be had, what is on the bar
// stays as it was.
void CDlgStatusBar::UpdateTickerRow(const STKPTR& stock)
{
    auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const TickerRow& row) {
        // Rows with an empty code are left out first, so they cannot match a stock that was read
        // back without a code.
        return row.stock.MarketID == stock.MarketID && !row.stock.VKCode.empty() &&
               Veko::CompareStockCode(row.stock.VKCode, stock.VKCode) == 0;
    });
    if (found == m_rows.end()) return;
    const int index = static_cast<int>(found - m_rows.begin());
    TickerRow& row = *found;
    const auto base = Veko::Kernel::GetNamedService<If::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    Veko::BaseItemData item;
    if (!base || !base->GetItemDataTo(row.stock, item)) return;
    Veko::DynItemData quote;
    base->CopyQuote(row.stock, &quote, sizeof(quote));
    const std::int32_t last = quote.Now;
    // A last price of 0 counts as no quote: the change becomes 0 and its text "---".
    const bool valid = last != 0;
    // Which price the change is measured against depends on a user option. Without the service it
    // stays 0, and the percentage is then 0 instead of a division by zero.
    std::int32_t ref = 0;
    if (const auto advance = Veko::Kernel::GetNamedService<If::AdvanceDataSvcI, L"AdvanceDataSvc">())
        ref = advance->GetRefPriceByKind(row.stock, FrameOptions::Values().priceChangeReferenceKind);
    const double change = valid ? double(last) - ref : 0;
    const double pct = ref > 0 ? change * 100 / ref : 0;
    // Prices are whole numbers scaled by this rate. With a last price of 12300, a reference of
    // 12000, a rate of 100 and 2 decimals the bar shows 123.00, a change of 3.00 and 2.50%. The
    // percentage needs no scaling, since the rate cancels out.
    const int p = item.PriceRate;
    const std::wstring decimals = FixedFormat(item.Deci);
    std::wstring price;
    // With a rate of 0 or less there is nothing to divide by, so the price stays empty. The row's
    // own format goes first; the fresh one serves rows that got none in LoadTicker.
    if (p > 0) price = valid ? Format(row.priceFormat.empty() ? decimals.c_str() : row.priceFormat.c_str(), double(last) / p) : L"---";
    std::wstring changeText;
    if (!valid) changeText = L"---";
    else if (p > 0) changeText = Format(decimals.c_str(), change / p);
    const std::wstring pctText = valid ? Format(L"%.2lf%%", pct) : L"---";
    std::wstring extra;
    // The last column depends on the row's setting. This choice repeats the percentage with its
    // sign, as in +2.50%. A setting that matches none of the four leaves the column empty.
    if (row.extraKind == L"幅度") extra = valid && ref > 0 ? Format(L"%+.2f%%", (double(last) - ref) * 100 / ref) : L"---";
    else if (row.extraKind == L"成交量") extra = CountText(quote.Volume / (item.VolShowUnit > 0 ? item.VolShowUnit : 1));
    else if (row.extraKind == L"持仓量") extra = CountText(quote.Turnover);
    else if (row.extraKind == L"成交金额") FormatChineseUnits(extra, quote.Amount);
    // Taken from the change before rounding, so a change that rounds to 0.00 is still coloured.
    // Without a quote the change is 0 and the flat colour is used.
    const COLORREF direction = GetFrameColor(change > 0 ? FrameColor::PriceUp : change < 0 ? FrameColor::PriceDown : FrameColor::PriceFlat);
    // The texts are kept in the row because SaveTicker writes them to the settings.
    row.extraText = extra;
    row.changeText = changeText;
    row.priceText = price;
    StatusBarMessage message;
    message.SetItem(row.name, GetFrameColor(FrameColor::FrameText), 10);
    message.AddItem(price, direction, 10);
    message.AddItem(changeText, direction, 10);
    message.AddItem(pctText, direction, 10);
    // Only the percentage follows the direction's colour; volumes and amounts say nothing about
    // rise or fall.
    message.AddItem(extra, row.extraKind == L"幅度" ? direction : GetFrameColor(FrameColor::VolumeText), 0);
    // Rows 0 and 1 have an item each. The rows from 2 on share the third item, each with its own
    // message there: row 4 is message 2. OnItemDblClk counts the same way back, so the two must
    // change together.
    if (index < 2) {
        CStatusBarStatic* target = GetItem(index == 0 ? Index0 : Index1);
        if (!target) return;
        target->ClearMessages();
        target->SetMessage(0, message.ToText());
        // Measured after the new text is set, since the width follows the content. The items not
        // measured here are passed as -1.
        m_indexWidths[index] = target->GetContentWidth() + 12;
        LayoutIndexItems(index == 0 ? m_indexWidths[0] : -1, index == 1 ? m_indexWidths[1] : -1, -1);
        target->Invalidate();
    } else {
        CStatusBarStatic* target = GetItem(Index2);
        if (!target) return;
        // Sets just this row's message. Clearing first, as above, would drop the texts of the
        // other rows in this item.
        target->SetMessage(index - 2, message.ToText());
        m_indexWidths[2] = target->GetContentWidth() + 12;
        LayoutIndexItems(-1, -1, m_indexWidths[2]);
        target->Invalidate();
    }
}

// The receiving end of OnQuoteUpdate. The text is removed from the table before the row is
// updated, so it does not stay behind when the stock has left the ticker in the meantime.
LRESULT CDlgStatusBar::OnQuoteRowChanged(WPARAM wParam, LPARAM)
{
    const auto id = static_cast<std::int32_t>(wParam);
    const auto container = GetContainer();
    if (id == 0 || !container) return 0;
    const std::wstring text = container->GetString(id);
    container->RemoveString(id);
    if (!text.empty()) UpdateTickerRow(ParseStockText(text));
    return 0;
}

LRESULT CDlgStatusBar::OnTickerReload(WPARAM, LPARAM)
{
    LoadTicker();
    return 0;
}

// Opens the double-clicked stock. For the third item textIndex tells which of its messages was
// hit: message 1 there is row 3.
void CDlgStatusBar::OnItemDblClk(int key, int textIndex)
{
    if (key != Index0 && key != Index1 && key != Index2) return;
    const Json::Value monitor = GetJPathValue(L"jpath://KRLT/Veko/Global/ZRAmsMonitor", Json::Value(false));
    // When this global switch is true a double click does nothing.
    if (monitor.isBool() && monitor.asBool()) return;
    const int index = key == Index0 ? 0 : key == Index1 ? 1 : 2 + textIndex;
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return;
    // A copy, so the stock stays the same even if m_rows changes while the instructions run.
    const STKPTR stock = m_rows[index].stock;
    const auto instructions = Veko::Kernel::GetNamedService<If::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    // The page is changed first, and only when a desktop shows some page other than 101, so that
    // the stock change comes after it.
    if (CDlgDesktop* desktop = CDlgDesktop::FromWindow(GetWindowRegistry().FindNamedWindow(L"CD"));
        desktop && desktop->GetPageId() != L"101")
        instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"101" }, { L"Name", L"国内期货" } }, {});
    instructions->Execute(L"ChangeStock", { { L"Stock", stock.ToText() }, { L"ForceCW", L"Default" } }, {});
}

// Writes the rows back with the texts last shown. LoadTicker reads these into the rows again, so a
// row that gets no quote in between keeps its old texts through the next save.
void CDlgStatusBar::SaveTicker()
{
    StatebarCfg& cfg = StatebarCfg::Instance();
    const Json::Value list = cfg.GetIndexCfg();
    const int count = list.isArray() || list.isObject() ? static_cast<int>(list.size()) : 0;
    Json::Value records(Json::arrayValue);
    // Stops at the shorter of the two lists, so no more records are written than the settings
    // hold.
    for (int i = 0; i < count && i < static_cast<int>(m_rows.size()); ++i) {
        const TickerRow& row = m_rows[i];
        Json::Value record(Json::objectValue);
        record[L"marketid"] = row.stock.MarketID;
        record[L"code"] = row.stock.VKCode;
        record[L"combosel"] = row.extraKind;
        record[L"markname"] = row.name;
        record[L"lastpri"] = row.priceText;
        record[L"lastrise"] = row.changeText;
        record[L"lastoptval"] = row.extraText;
        records.append(record);
    }
    // With no rows loaded the settings stay as they are; storing the empty array would wipe the
    // user's list.
    if (!m_rows.empty()) {
        cfg.StoreIndexRecords(records);
        cfg.Save();
    }
    StatebarCfg::Release();
}

// ---- Quote session state ----

void CDlgStatusBar::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    // Messages that come before the items are ready are dropped.
    if (!m_itemsReady.load()) return;
    if (msgId == If::MsgSessionStatus && data) {
        const auto* record = static_cast<const If::SessionStatusRecord*>(data);
        if (record->sessionType == L"QuoteSession") OnSessionStatus(record->oldState, record->newState);
    } else if (msgId == 30011) {
        // The exchange returns the old value, so a run of these messages posts one check until the
        // flag is cleared again.
        if (!m_restartCheckPending.exchange(true)) ::PostMessageW(m_hWnd, RestartCheckMsg, 0, 0);
    }
}

// Turns a status change into the picture, the log line and the login message. States 0 and 6 mean
// lost, 1 and 7 reconnecting, 5 connected. A status in range also refreshes the tool tip at the
// end; others are ignored.
void CDlgStatusBar::OnSessionStatus(int oldStatus, int newStatus)
{
    if (newStatus < 0 || newStatus > 7) return;
    auto lost = [&] {
        // Set before the post, because OnSessionImage reads it to choose the picture.
        m_connectionNormal = false;
        ::PostMessageW(m_hWnd, SessionImageMsg, 0, 0);
        WriteBarLog(L"行情|已断开|");
        PostQuoteLoginState(LoginState(L"Logout"));
    };
    switch (newStatus) {
    case 0:
    case 6: lost(); break;
    case 1:
    case 7:
        // Timer 2 belongs to the window's thread: the post starts it there.
        ::PostMessageW(m_hWnd, SessionImageMsg, 1, 0);
        WriteBarLog(L"行情|正在重连|");
        break;
    case 5:
        m_connectionNormal = true;
        ::PostMessageW(m_hWnd, SessionImageMsg, 0, 0);
        WriteBarLog(L"行情|正常|");
        PostQuoteLoginState(LoginState(L"Login"));
        break;
    default:
        // States 2 to 4 lie on the way to a connection and alone change just the tip. Coming from
        // 5 they mean that the connection was lost: 5 to 3 logs it, 2 to 3 does not.
        if (oldStatus == 5) lost();
        break;
    }
    ::PostMessageW(m_hWnd, SessionImageMsg, 2, 0);
}

void CDlgStatusBar::PostQuoteLoginState(const Json::Value& body)
{
    if (const auto centre = GetNormalMsgCenter()) centre->Post(10000103, body, m_msgHandler.get());
}

// wParam 0: the state's picture; 1: start the animation; 2: only the tool tip.
LRESULT CDlgStatusBar::OnSessionImage(WPARAM wParam, LPARAM)
{
    if (wParam == 1) {
        SetTimer(ConnectingTimer, 200, nullptr);
    } else if (wParam == 2) {
        UpdateSessionTip();
    } else {
        // The timer stops before the picture is set, so the animation does not go on over it.
        KillTimer(ConnectingTimer);
        SessionImage();
    }
    return 0;
}

void CDlgStatusBar::SessionImage()
{
    if (CStatusBarStatic* item = GetItem(Connection)) {
        item->m_backImage = GetSkinImage(L"状态栏", m_connectionNormal ? L"正常" : L"断线");
        item->Invalidate();
    }
}

// Asks the session for its state directly instead of waiting for a status message. Code 5 is
// connected, as in OnSessionStatus, and a code that is no integer counts as 0. Without a session
// the last known state stays.
void CDlgStatusBar::RefreshSessionState()
{
    if (const auto session = QuoteSession()) {
        const Json::Value info = session->GetSessionInfo();
        const Json::Value& code = info[L"StatusCode"];
        m_connectionNormal = (code.isInt() ? code.asInt() : 0) == 5;
    }
    SessionImage();
}

// Puts the server's name before the state's text. Without a session there is no server part, and
// status 0 gives the text for not connected.
void CDlgStatusBar::UpdateSessionTip()
{
    CStatusBarStatic* item = GetItem(Connection);
    if (!item) return;
    std::wstring tip;
    const auto session = QuoteSession();
    if (session) {
        const Json::Value server = session->GetInfoValue(L"Server");
        // A server without a name is shown as unknown.
        const Json::Value& name = server[L"Name"];
        tip = L"行情站点：" + (name.isString() ? name.asString() : std::wstring(L"未知")) + L"  ";
    }
    tip += L"状态：" + std::wstring(StateText(session ? session->GetStatus() : 0)) + L"\r\n";
    item->SetTipText(tip);
}

LRESULT CDlgStatusBar::OnReconnectPrompt(WPARAM, LPARAM)
{
    // The call returns once the user has answered, while the thread's other messages are still
    // handled. An answer other than Yes ends here.
    const int answer = ::MessageBoxW(m_hWnd, L"网络故障，与服务器的连接已断开。是否重新连接？  ", L"错误",
                                     MB_YESNO | MB_ICONERROR | MB_TOPMOST);
    if (answer != IDYES) return 0;
    if (const auto login = Veko::Kernel::GetNamedService<If::LoginI, L"LoginUI">())
        {
        Json::Value parameters(Json::objectValue);
        parameters[L"ReConnect"] = true;
        login->ShowLoginDialog(parameters);
    }
    return 0;
}
