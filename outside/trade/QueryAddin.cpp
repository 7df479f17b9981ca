/*
 * Serves the trade query windows: a request record opens or destroys one, and each window holds a
 * list box filled with the account's positions and orders. A push travels from the notifier on a
 * worker through Refresh, which posts to each known window, and the window then calls Fill on its
 * own thread. The window objects and their handles sit in two vectors matched by index and changed
 * together under m_lock. Windows are destroyed only after they have left both vectors and the lock
 * is free.
 */
#include "QueryAddin.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/afxwin.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"

namespace Veko::TradeStandIn {

namespace {

constexpr std::int32_t QueryOpenCommand = 1001;
// The account's pushes that change what the window lists: an order accepted or traded, a
// position detail changed.
constexpr std::uint32_t QueryPushes[] = { 58007131, 58007134, 58007139 };

std::wstring QueryText(const Json::Value& record, const wchar_t* key) { return JsonGetWString(record, key, std::wstring()); }

// Only "1" in "112" means a sell; any other value, or none, is shown as a buy.
std::wstring SideText(const Json::Value& record) { return QueryText(record, L"112") == L"1" ? L"卖" : L"买"; }

}  // namespace

// Posts a refresh to the add-in's windows; the workers touch no window otherwise.
class QueryAddin::Pushes : public Kernel::MsgHandler {
public:
    explicit Pushes(QueryAddin& addin) : m_addin(&addin)
    {
        for (const std::uint32_t id : QueryPushes) AddMsg(id);
    }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override
    {
        // Held during the whole call, so Detach waits for a running Refresh and the add-in cannot
        // go away in the middle of it. The order is this lock first, then the add-in's m_lock.
        std::lock_guard guard(m_lock);
        if (m_addin) m_addin->Refresh();
    }
    void Detach()
    {
        std::lock_guard guard(m_lock);
        m_addin = nullptr;
    }

private:
    std::mutex m_lock;
    QueryAddin* m_addin;
};

// The frame of one query window: its list follows its size, and a push's post lists again.
class QueryAddin::Window : public CWnd {
public:
    explicit Window(QueryAddin& addin) : m_addin(addin) {}
    ~Window() override
    {
        // The handle is already empty when the window went with its parent. Destroying here, while
        // the derived object still exists, lets its own WindowProc see the last messages.
        if (GetSafeHwnd()) DestroyWindow();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == RefreshMsg) {
            m_addin.Fill(static_cast<std::uint32_t>(m_hWnd));
            return 0;
        }
        // Sizes that arrive while the frame is being created find no list yet and are passed on
        // only.
        if (message == WM_SIZE)
            if (const HWND list = ::GetDlgItem(m_hWnd, QueryListId)) ::MoveWindow(list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    QueryAddin& m_addin;
};

QueryAddin::QueryAddin(Utility::Handle<Interface::VKTEngineI> engine)
    : ServiceInterface(std::wstring(Kernel::ServiceNamePrefix) + QueryAddinName, 1), m_engine(std::move(engine))
{
    // Made in the body, when m_lock and the vectors exist: m_pushes is declared before them, and a
    // push may call Refresh as soon as the messages are added.
    m_pushes = Utility::Handle<Pushes>(new Pushes(*this));
}

QueryAddin::~QueryAddin()
{
    if (m_pushes) {
        // Detached first, so that a notification still under way on a worker finds no add-in; the
        // windows go last.
        m_pushes->Detach();
        m_pushes->RemoveAllMsgs();
    }
    CloseWindows();
}

void QueryAddin::CloseWindows()
{
    std::vector<std::unique_ptr<Window>> windows;
    {
        std::lock_guard guard(m_lock);
        // The windows are swapped out and destroyed after the lock is released, because destroying
        // runs window procedures and m_lock is not recursive.
        windows.swap(m_windows);
        m_handles.clear();
    }
    windows.clear();
}

void QueryAddin::Refresh()
{
    std::lock_guard guard(m_lock);
    // Posting does not wait for the window's thread, so a worker can do it under the lock.
    for (const std::uint32_t window : m_handles) ::PostMessageW(HWND(window), RefreshMsg, 0, 0);
}

// Positions come first, then orders, and records without a "63" text are skipped. A position with
// "63" "rb2501", "112" "1" and "135" "3" gives "持仓 rb2501 卖 3手".
std::vector<std::wstring> QueryAddin::Lines()
{
    std::vector<std::wstring> lines;
    if (!m_engine) return lines;
    const Json::Value account = m_engine->GetActiveAccount();
    if (account.isNull()) return lines;
    Json::Value positions, orders;
    m_engine->GetContractPositions(positions, account, Json::Value());
    for (const Json::Value& p : positions)
        if (p.isObject() && !QueryText(p, L"63").empty())
            lines.push_back(FormatText(L"持仓 %s %s %s手", QueryText(p, L"63").c_str(), SideText(p).c_str(), QueryText(p, L"135").c_str()));
    m_engine->QueryOrders(orders, account, Json::Value(), Json::Value());
    for (const Json::Value& o : orders)
        if (o.isObject() && !QueryText(o, L"63").empty())
            lines.push_back(FormatText(L"委托 %s %s %s手 %s 成交%s", QueryText(o, L"63").c_str(), SideText(o).c_str(),
                                       QueryText(o, L"130").c_str(), QueryText(o, L"129").c_str(), QueryText(o, L"113").c_str()));
    return lines;
}

void QueryAddin::Fill(std::uint32_t window)
{
    // A handle without the list, such as that of a window already gone, is ignored.
    const HWND list = ::GetDlgItem(HWND(window), QueryListId);
    if (!list) return;
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& line : Lines()) ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

std::uint32_t QueryAddin::MakeWindow(std::uint32_t owner)
{
    const HWND parent(owner);
    // A zero or stale owner gives a pop-up instead of a child.
    const bool child = ::IsWindow(parent);
    auto window = std::make_unique<Window>(*this);
    if (!window->CreateEx(0, AfxDefaultWndClass(), L"交易查询", (child ? WS_CHILD : WS_POPUP) | WS_CLIPCHILDREN, 0, 0, 400, 150,
                          child ? parent : HWND(), HMENU()))
        return 0;
    ::CreateWindowExW(0, L"ListBox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 400, 150, window->m_hWnd, HMENU(QueryListId),
                      HINSTANCE(), nullptr);
    // Entered in the vectors before the first fill: a push that arrives during the fill then posts
    // another refresh instead of being lost.
    const auto made = static_cast<std::uint32_t>(window->m_hWnd);
    {
        std::lock_guard guard(m_lock);
        m_windows.push_back(std::move(window));
        m_handles.push_back(made);
    }
    Fill(made);
    return made;
}

int QueryAddin::InvokeFunction(Interface::VKTFunctionRecord* record, const Json::Value&, Json::Value&, Json::Value&)
{
    if (!record) return 0;
    std::int32_t mark = 0;
    // The mark is copied out of the record's bytes at a fixed offset, which needs no aligned or
    // typed field there.
    std::memcpy(&mark, reinterpret_cast<const unsigned char*>(record) + Interface::VKTRecordSubCommandOffset, sizeof mark);
    const std::wstring name = Interface::ReadRecordText(*record, Interface::VKTRecordCallerOffset, Interface::VKTRecordCallerUnits);
    // The name is required for destroying as well as for opening.
    if (name != L"-906_1-@") return 0;
    if (record->command == QueryOpenCommand && mark == QueryRecordMark) return static_cast<int>(MakeWindow(record->window));
    if (record->command != QueryDestroyCommand) return 0;
    const std::uint32_t window = record->window;
    std::unique_ptr<Window> ended;
    {
        std::lock_guard guard(m_lock);
        const auto found = std::find(m_handles.begin(), m_handles.end(), window);
        if (found == m_handles.end()) return 0;
        const auto index = static_cast<std::size_t>(found - m_handles.begin());
        // Both vectors lose the same index, which keeps them matched, and the window itself lives
        // on in ended until the lock is released.
        ended = std::move(m_windows[index]);
        m_windows.erase(m_windows.begin() + static_cast<std::ptrdiff_t>(index));
        m_handles.erase(found);
    }
    ended.reset();
    return 1;
}

}  // namespace Veko::TradeStandIn
