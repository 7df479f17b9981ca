#include "TradeDialogs.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <map>
#include <mutex>
#include <optional>

#include "FundFigures.h"
#include "TradeFigures.h"
#include "TradeKinds.h"
#include "TradeWindows.h"
#include "WindowPlacement.h"
#include "controls/VkPassEdit.h"
#include "platform/windlg.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/util/JsonConvert.h"

namespace Veko::TradeStandIn {

namespace {

std::wstring DialogItemText(HWND dialog, int id)
{
    wchar_t buffer[256] {};
    GetDlgItemTextW(dialog, id, buffer, 256);
    return buffer;
}

std::wstring RecordTextOf(const Json::Value& record, const wchar_t* key)
{
    const Json::Value& value = record.isObject() ? record[key] : Json::Value::null;
    return value.isString() ? value.asString() : std::wstring();
}

std::wstring DirectionName(const std::wstring& code) { return code == L"0" ? L"买" : L"卖"; }

std::wstring OffsetName(const std::wstring& code) { return code == L"0" ? L"开仓" : L"平仓"; }

std::wstring OrderStatusName(const std::wstring& code)
{
    if (code == L"3" || code == L"AllTraded") return L"全部成交";
    if (code == L"5" || code == L"Canceled") return L"已撤单";
    if (code == L"4") return L"部成部撤";
    if (code == L"E") return L"废单";
    if (code == L"2") return L"部分成交";
    if (code.empty()) return L"报单中";
    return code.size() == 1 ? L"未成交" : code;
}

// The frame's main window owns both windows, so that they stay above it (none without a frame).
HWND TradeDialogOwner()
{
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    return main && IsWindow(main) ? main : HWND();
}

// A price text as the account keeps it ("3405.000000"), shown without its trailing zeros.
std::wstring PriceShown(std::wstring text)
{
    if (text.find(L'.') == std::wstring::npos) return text;
    while (text.ends_with(L'0')) text.pop_back();
    if (text.ends_with(L'.')) text.pop_back();
    return text;
}

void AddLine(HWND list, const std::wstring& text)
{
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace

// Gives a modeless window the dialog keys (Tab, Return for the default button, Escape): the
// program's message loop offers each message to the permanent windows it passes through,
// and these windows are made by the API, not by a class of the framework.
class TradeWindows::DialogKeys : public CWnd {
public:
    explicit DialogKeys(HWND dialog) { Attach(dialog); }
    ~DialogKeys() override
    {
        if (m_hWnd) Detach();
    }
    BOOL PreTranslateMessage(MSG* msg) override { return m_hWnd && ::IsDialogMessageW(m_hWnd, msg); }
};

// Delivers the accounts' answers and data changes to "模拟交易" as one posted repaint, and keeps
// the broker's refusals of orders and cancellations (6021, 6022) by request number until the
// window takes them. OnVekoNotify runs on the centre's workers; the lock guards the refusals.
class TradeWindows::Refresher : public Kernel::MsgHandler {
public:
    explicit Refresher(HWND window) : m_window(window)
    {
        AddMsg(58007020);
        AddMsg(58007147);
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        if (msgId == 58007020) KeepRefusal(payload);
        // One repaint waits at a time: a burst of answers rebuilds the lists once, not once per
        // answer, which on a busy day kept the window (and its thread) behind for seconds.
        if (!m_posted.exchange(true)) PostMessageW(m_window, TradeRefreshMsg, 0, 0);
    }
    // The window takes the posted repaint; answers from now on post the next one.
    void Taken() { m_posted = false; }
    // The refusal's text, or nothing while no refusal of the request came.
    std::optional<std::wstring> TakeRefusal(const std::wstring& request)
    {
        std::lock_guard guard(m_lock);
        const auto found = m_refusals.find(request);
        if (found == m_refusals.end()) return std::nullopt;
        std::wstring text = std::move(found->second);
        m_refusals.erase(found);
        return text;
    }

private:
    // Refusals nobody asks for (another window's requests) are not kept for ever.
    static constexpr std::size_t KeptRefusals = 64;

    void KeepRefusal(const Json::Value& payload)
    {
        const Json::Value& content = payload.isObject() ? payload[L"RawContent"] : Json::Value::null;
        if (!content.isArray() || content.empty() || !content[0u].isObject()) return;
        const Json::Value& header = content[0u];
        const std::wstring function = JsonValueText(header[L"3"]);
        if (function != L"6021" && function != L"6022") return;
        if (JsonValueText(header[L"1"]).rfind(L"-", 0) != 0) return;
        std::lock_guard guard(m_lock);
        if (m_refusals.size() >= KeptRefusals) m_refusals.erase(m_refusals.begin());
        m_refusals[JsonValueText(header[L"5"])] = JsonValueText(header[L"2"]);
    }

    HWND m_window;
    std::atomic<bool> m_posted { false };
    std::mutex m_lock;
    std::map<std::wstring, std::wstring> m_refusals;
};

TradeWindows::TradeWindows(std::unique_ptr<TradeSession> session) : m_session(std::move(session)) {}

TradeWindows::~TradeWindows()
{
    if (m_refresher) m_refresher->RemoveAllMsgs();
    m_refresher = {};
    if (m_trade && IsWindow(m_trade)) DestroyWindow(m_trade);
    if (m_login && IsWindow(m_login)) DestroyWindow(m_login);
    if (m_password) m_password->ResetContent();
}

HWND TradeWindows::ShowTrade(const std::wstring& kind)
{
    if (!m_session->LoggedIn()) return ShowLogin(kind);
    if (!m_trade || !IsWindow(m_trade)) {
        const platform::DialogTemplate t = SimTradeTemplate();
        m_trade = CreateDialogIndirectParamW(HINSTANCE(), &t, TradeDialogOwner(), &TradeWindows::TradeProc,
                                             reinterpret_cast<LPARAM>(this));
        if (!m_trade) return {};
        m_tradeKeys = std::make_unique<DialogKeys>(m_trade);
        CheckRadioButton(m_trade, TradeControls::Open, TradeControls::Close, TradeControls::Open);
        // The account's answers repaint it (Refresher); the figures that move with the quotes, as the
        // floating profit does, come with no message and are read again each second.
        SetTimer(m_trade, TradeRefreshTimer, 1000, nullptr);
        m_refresher = Utility::Handle<Refresher>(new Refresher(m_trade));
        m_figures = std::make_unique<FundFigures>();
        Refresh();
        PlaceNearOwner(m_trade, TradeDialogOwner());
    }
    ShowWindow(m_trade, SW_SHOW);
    SetForegroundWindow(m_trade);
    return m_trade;
}

HWND TradeWindows::ShowLoginThen(std::function<void()> then)
{
    const HWND shown = ShowLogin();
    if (shown) m_afterLogin = std::move(then);
    return shown;
}

HWND TradeWindows::ShowLogin(const std::wstring& kind)
{
    m_afterLogin = {};
    m_loginAsked = ::GetCursorPos(&m_loginClick) != FALSE;
    if (!m_login || !IsWindow(m_login)) {
        const platform::DialogTemplate t = TradeLoginTemplate();
        m_login = CreateDialogIndirectParamW(HINSTANCE(), &t, TradeDialogOwner(), &TradeWindows::LoginProc,
                                             reinterpret_cast<LPARAM>(this));
        if (!m_login) return {};
        m_loginKeys = std::make_unique<DialogKeys>(m_login);
        m_password = std::make_unique<CVkPassEdit>();
        m_password->SubclassWindow(GetDlgItem(m_login, LoginControls::Password));
        const HWND kinds = GetDlgItem(m_login, LoginControls::Kind);
        for (const TradeKind& row : TradeKinds)
            SendMessageW(kinds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.name));
        const TradeLoginFile file = ReadTradeLoginFile(m_session->ConfigFolder());
        SelectKind(file.kind);
        if (file.error.empty())
            SetDlgItemTextW(m_login, LoginControls::Account, file.user.c_str());
        else
            SetDlgItemTextW(m_login, LoginControls::Error, file.error.c_str());
    }
    if (!kind.empty()) SelectKind(kind);
    ShowWindow(m_login, SW_SHOW);
    SetForegroundWindow(m_login);
    SetFocus(GetDlgItem(m_login, DialogItemText(m_login, LoginControls::Account).empty() ? LoginControls::Account
                                                                                         : LoginControls::Password));
    return m_login;
}

INT_PTR TradeWindows::LoginProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    auto* self = reinterpret_cast<TradeWindows*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == LoginControls::LogIn || LOWORD(wParam) == IDOK) {
            self->OnLogIn();
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(dialog);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY:
        if (self->m_password && self->m_password->m_hWnd) {
            self->m_password->ResetContent();
            self->m_password->UnsubclassWindow();
        }
        self->m_loginKeys.reset();
        self->m_login = {};
        self->m_afterLogin = {};
        return TRUE;
    default: return FALSE;
    }
}

void TradeWindows::SelectKind(const std::wstring& kind)
{
    const HWND kinds = GetDlgItem(m_login, LoginControls::Kind);
    WPARAM row = 0;
    for (std::size_t i = 0; i < TradeKinds.size(); ++i)
        if (kind == TradeKinds[i].field67) row = i;
    SendMessageW(kinds, CB_SETCURSEL, row, 0);
}

void TradeWindows::OnLogIn()
{
    std::wstring password;
    if (m_password) {
        CString text;
        m_password->GetSafeText(text);
        password = static_cast<const wchar_t*>(text);
    }
    SetDlgItemTextW(m_login, LoginControls::Error, L"正在登录...");
    const LRESULT row = SendDlgItemMessageW(m_login, LoginControls::Kind, CB_GETCURSEL, 0, 0);
    const std::wstring kind = TradeKinds[row >= 0 && std::size_t(row) < TradeKinds.size() ? std::size_t(row) : 0].field67;
    const std::wstring error = m_session->LogInAs(kind, DialogItemText(m_login, LoginControls::Account), password);
    password.assign(password.size(), L'\0');
    if (m_password) m_password->ResetContent();
    if (!error.empty()) {
        SetDlgItemTextW(m_login, LoginControls::Error, error.c_str());
        return;
    }
    // The window's end drops what the login goes on to: it is taken first.
    const std::function<void()> then = std::move(m_afterLogin);
    m_afterLogin = {};
    DestroyWindow(m_login);
    if (then) {
        then();
    } else if (m_loginAsked) {
        // Beside the click that asked for the login, not under the login's fields.
        const ClickAnchor anchor(m_loginClick);
        ShowTrade();
    } else {
        ShowTrade();
    }
}

INT_PTR TradeWindows::TradeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    auto* self = reinterpret_cast<TradeWindows*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case TradeRefreshMsg:
        if (self->m_refresher) self->m_refresher->Taken();
        self->Refresh();
        return TRUE;
    case WM_TIMER:
        if (wParam != TradeRefreshTimer) return FALSE;
        self->Refresh();
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case TradeControls::Buy: self->OnOrder(true); return TRUE;
        case TradeControls::Sell: self->OnOrder(false); return TRUE;
        case TradeControls::Cancel: self->OnCancel(); return TRUE;
        case IDCANCEL: DestroyWindow(dialog); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY: self->OnTradeClosed(); return TRUE;
    default: return FALSE;
    }
}

void TradeWindows::OnOrder(bool buy)
{
    OrderLine line;
    line.code = DialogItemText(m_trade, TradeControls::Code);
    line.price = DialogItemText(m_trade, TradeControls::Price);
    line.volume = DialogItemText(m_trade, TradeControls::Volume);
    line.open = IsDlgButtonChecked(m_trade, TradeControls::Close) != BST_CHECKED;
    line.buy = buy;
    const std::wstring error = m_session->PlaceOrder(line);
    ShowTradeError(error);
    if (error.empty()) Await(m_session->LastRequest());
}

void TradeWindows::OnCancel()
{
    const LRESULT selected = SendDlgItemMessageW(m_trade, TradeControls::Orders, LB_GETCURSEL, 0, 0);
    const std::wstring number = selected >= 0 && std::size_t(selected) < m_orderNumbers.size()
                                    ? m_orderNumbers[std::size_t(selected)]
                                    : std::wstring();
    const std::wstring error = m_session->CancelOrder(number);
    ShowTradeError(error);
    if (error.empty()) Await(m_session->LastRequest());
}

void TradeWindows::Await(const std::wstring& request)
{
    // An accepted request is never answered with a refusal: only the newest few are awaited.
    if (m_awaited.size() >= 16) m_awaited.erase(m_awaited.begin());
    m_awaited.push_back(request);
    ShowRefusals();
}

void TradeWindows::ShowRefusals()
{
    if (!m_refresher) return;
    std::erase_if(m_awaited, [&](const std::wstring& request) {
        const auto refusal = m_refresher->TakeRefusal(request);
        if (refusal) ShowTradeError(refusal->empty() ? L"委托被拒绝" : *refusal);
        return refusal.has_value();
    });
}

void TradeWindows::ShowTradeError(const std::wstring& text)
{
    SetDlgItemTextW(m_trade, TradeControls::Error, text.c_str());
}

void TradeWindows::OnTradeClosed()
{
    if (m_trade) KillTimer(m_trade, TradeRefreshTimer);
    m_tradeKeys.reset();
    if (m_refresher) m_refresher->RemoveAllMsgs();
    m_refresher = {};
    m_figures.reset();
    m_trade = {};
    m_orderNumbers.clear();
    m_awaited.clear();
    m_session->LogOut();
}

bool TradeWindows::ExitTrade()
{
    const bool loggedIn = m_session->LoggedIn();
    if (m_login && IsWindow(m_login)) DestroyWindow(m_login);
    // Its end logs the account out.
    if (m_trade && IsWindow(m_trade)) DestroyWindow(m_trade);
    m_session->LogOut();
    return loggedIn;
}

void TradeWindows::Refresh()
{
    if (!m_trade) return;
    ShowRefusals();
    RefreshFund();
    RefreshPositions();
    RefreshOrders();
}

void TradeWindows::RefreshFund()
{
    const auto entity = m_session->Entity();
    const FundTexts figures = m_figures ? m_figures->Read(entity.get(), StockKind()) : FundTexts();
    SetDlgItemTextW(m_trade, TradeControls::Balance, figures.equity.c_str());
    SetDlgItemTextW(m_trade, TradeControls::Available, figures.available.c_str());
    SetDlgItemTextW(m_trade, TradeControls::Margin, figures.margin.c_str());
}

bool TradeWindows::StockKind() const { return IsStockKind(m_session->Kind()); }

void TradeWindows::RefreshPositions()
{
    const HWND positions = GetDlgItem(m_trade, TradeControls::Positions);
    SendMessageW(positions, LB_RESETCONTENT, 0, 0);
    const auto entity = m_session->Entity();
    const Json::Value contracts = entity ? entity->GetContracts(Json::Value(), Json::Value()) : Json::Value();
    const auto tickOf = [&](const Json::Value& position) {
        if (contracts.isArray())
            for (const Json::Value& c : contracts)
                if (RecordTextOf(c, L"63") == RecordTextOf(position, L"63")) return RecordTextOf(c, L"245");
        return std::wstring();
    };
    for (const Json::Value& p : m_session->Positions()) {
        if (RecordTextOf(p, L"63").empty()) continue;
        // The average price with one decimal more than the contract's prices have.
        const std::wstring cost = RecordTextOf(p, StockKind() ? L"139" : L"136");
        const std::wstring shown =
            cost.empty() ? cost : DecimalText(std::wcstod(cost.c_str(), nullptr), TickDecimals(tickOf(p)) + 1);
        AddLine(positions, RecordTextOf(p, L"63") + L"  " + DirectionName(RecordTextOf(p, L"112")) + L"  " +
                               RecordTextOf(p, L"135") + L"  " + shown);
    }
}

void TradeWindows::RefreshOrders()
{
    // The broker's records of the orders: the time each was taken and its average fill price.
    std::map<std::wstring, Json::Value> broker;
    if (const auto entity = m_session->Entity()) {
        const Json::Value records = entity->GetOrders(Json::Value(), Json::Value());
        if (records.isArray())
            for (const Json::Value& r : records)
                if (!RecordTextOf(r, L"65").empty()) broker[RecordTextOf(r, L"65")] = r;
    }
    struct Row {
        std::wstring time;
        std::wstring number;
        std::wstring text;
    };
    std::vector<Row> rows;
    for (const Json::Value& o : m_session->Orders()) {
        // The virtual account's record: "OrderID", the raw order in "OrderData", its progress.
        const std::wstring number = RecordTextOf(o, L"OrderID");
        if (number.empty()) continue;
        const Json::Value& raw = o[L"OrderData"];
        const Json::Value& traded = o[L"VolumeTraded"];
        const int filled = traded.isInt() ? traded.asInt() : 0;
        const auto known = broker.find(number);
        const Json::Value mine = known == broker.end() ? Json::Value() : known->second;
        const std::wstring fillPrice = filled > 0 ? PriceShown(RecordTextOf(mine, L"114")) : std::wstring();
        rows.push_back({ RecordTextOf(mine, L"46"), number,
                         RecordTextOf(raw, L"63") + L"  " + DirectionName(RecordTextOf(raw, L"112")) + L"  " +
                             OffsetName(RecordTextOf(raw, L"117")) + L"  " + RecordTextOf(raw, L"129") + L"  " +
                             RecordTextOf(raw, L"130") + L"  " + std::to_wstring(filled) + L"  " +
                             (fillPrice.empty() ? L"-" : fillPrice) + L"  " +
                             OrderStatusName(RecordTextOf(o, L"OrderStatus")) });
    }
    // In the time the broker took them, the oldest first; an order the broker has not listed yet
    // goes last, order numbers in their numeric order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.time.empty() != b.time.empty()) return b.time.empty();
        if (a.time != b.time) return a.time < b.time;
        if (a.number.size() != b.number.size()) return a.number.size() < b.number.size();
        return a.number < b.number;
    });

    const HWND orders = GetDlgItem(m_trade, TradeControls::Orders);
    const LRESULT selected = SendMessageW(orders, LB_GETCURSEL, 0, 0);
    const std::wstring kept = selected >= 0 && std::size_t(selected) < m_orderNumbers.size()
                                  ? m_orderNumbers[std::size_t(selected)]
                                  : std::wstring();
    SendMessageW(orders, LB_RESETCONTENT, 0, 0);
    m_orderNumbers.clear();
    for (const Row& row : rows) {
        AddLine(orders, row.text);
        m_orderNumbers.push_back(row.number);
        if (row.number == kept) SendMessageW(orders, LB_SETCURSEL, m_orderNumbers.size() - 1, 0);
    }
}

}  // namespace Veko::TradeStandIn
