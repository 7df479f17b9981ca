/*
 * Shows the active account's money figures in a small dialog row and keeps them current. SetParent
 * makes the row together with its figures, notifier and timer; from then on posted messages and
 * timer ticks both end in Refresh on the window's thread. The row can end through Close or with
 * its parent, and both ways lead to RowGone, which drops everything tied to the window handle.
 */
#include "MoneyBarWindow.h"

#include "TradeWindows.h"
#include "platform/windlg.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"

namespace Veko::TradeStandIn {

namespace {

// Answers of the accounts (the fund query's among them), their data changes, and the engine's
// logins, logouts and account switches.
constexpr std::uint32_t RefreshMsgs[] = { 58007020, 58007123, 58007055, 58007056, 58007057, 58007001 };

// Looked up anew at each refresh, so an account switch needs no bookkeeping here. A missing
// service, or an active account without "EAccountID", gives an empty handle.
Utility::Handle<Interface::EntityAccountI> ActiveEntity()
{
    const auto engine = Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    const auto accounts = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!engine || !accounts) return {};
    const Json::Value active = engine->GetActiveAccount();
    if (!active.isObject() || !active.isMember(L"EAccountID")) return {};
    return accounts->GetEntityAccount(active[L"EAccountID"]);
}

// The login record's "67" text; when it is missing the result is empty, which IsStockKind takes as
// not a stock account.
std::wstring KindOf(Interface::EntityAccountI& entity)
{
    const Json::Value login = entity.GetLoginInfo();
    const Json::Value& kind = login.isObject() ? login[L"67"] : Json::Value::null;
    return kind.isString() ? kind.asString() : std::wstring();
}

}  // namespace

class MoneyBarWindow::Notifier : public Kernel::MsgHandler {
public:
    explicit Notifier(HWND row) : m_row(row)
    {
        for (const std::uint32_t id : RefreshMsgs) AddMsg(id);
    }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override
    {
        ::PostMessageW(m_row, MoneyBarRefreshMsg, 0, 0);
    }

private:
    // The notifier keeps its own copy of the handle, so the workers never read the window object,
    // whose fields change on the UI thread.
    const HWND m_row;
};

MoneyBarWindow::MoneyBarWindow() { SetType(MoneyBarType); }

MoneyBarWindow::~MoneyBarWindow() { Close(); }

void MoneyBarWindow::SetParent(HWND parent)
{
    // A later parent only takes over the existing row; figures, notifier and timer stay as they
    // are.
    if (m_row) {
        ::SetParent(m_row, parent);
        return;
    }
    if (!::IsWindow(parent)) return;
    const platform::DialogTemplate t = MoneyBarTemplate();
    m_row = CreateDialogIndirectParamW(HINSTANCE(), &t, parent, &MoneyBarWindow::RowProc, reinterpret_cast<LPARAM>(this));
    // After a failed creation m_row stays empty, so the next SetParent tries again.
    if (!m_row) return;
    m_figures = std::make_unique<FundFigures>();
    m_notifier = Utility::Handle<Notifier>(new Notifier(m_row));
    ::SetTimer(m_row, MoneyBarRefreshTimer, 1000, nullptr);
    Refresh();
}

HWND MoneyBarWindow::GetParent(std::int32_t) { return m_row ? ::GetParent(m_row) : HWND(); }

void MoneyBarWindow::Redraw()
{
    if (m_row) ::InvalidateRect(m_row, nullptr, TRUE);
}

void MoneyBarWindow::Show(bool show)
{
    ContentWindow::Show(show);
    if (!m_row) return;
    ::ShowWindow(m_row, show ? SW_SHOW : SW_HIDE);
    if (show) Refresh();
}

void MoneyBarWindow::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    if (m_row) ::MoveWindow(m_row, x, y, width, height, TRUE);
}

HWND MoneyBarWindow::GetHandle() const { return m_row; }

void MoneyBarWindow::PreDestroy(const TextMap&) { Close(); }

void MoneyBarWindow::Refresh()
{
    if (!m_row || !m_figures) return;
    const auto entity = ActiveEntity();
    // Without an account the empty texts are still written, which clears the figures of the
    // account shown before.
    const FundTexts figures = entity ? m_figures->Read(entity.get(), IsStockKind(KindOf(*entity))) : FundTexts();
    SetDlgItemTextW(m_row, MoneyBarControls::Balance, figures.equity.c_str());
    SetDlgItemTextW(m_row, MoneyBarControls::Available, figures.available.c_str());
    SetDlgItemTextW(m_row, MoneyBarControls::Margin, figures.margin.c_str());
}

void MoneyBarWindow::Close()
{
    // DestroyWindow sends WM_DESTROY before it returns, so RowProc has normally run RowGone
    // already; the second call finds the members empty and does no harm.
    if (m_row && ::IsWindow(m_row)) ::DestroyWindow(m_row);
    RowGone();
}

void MoneyBarWindow::RowGone()
{
    // Taken off its messages before the handle is released, so that no further notification is
    // directed at the dead row.
    if (m_notifier) m_notifier->RemoveAllMsgs();
    m_notifier = {};
    m_figures.reset();
    m_row = {};
}

INT_PTR MoneyBarWindow::RowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // The creation parameter is the MoneyBarWindow; messages that arrive before this one find
        // no pointer and get the default handling.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    auto* self = reinterpret_cast<MoneyBarWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case MoneyBarRefreshMsg: self->Refresh(); return TRUE;
    case WM_TIMER:
        if (wParam != MoneyBarRefreshTimer) return FALSE;
        self->Refresh();
        return TRUE;
    case WM_DESTROY:
        // Also when the parent goes first.
        ::KillTimer(dialog, MoneyBarRefreshTimer);
        // Cleared so that messages after WM_DESTROY no longer reach the object, which may itself
        // be in its destructor.
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        self->RowGone();
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace Veko::TradeStandIn
