// The status bar window: items, buttons, layout, painting, clock, commands and clicks.
#include "frame/web/SignedWebLink.h"
#include "frame/bars/DlgStatusBar.h"

#include <ctime>

#include "controls/NoTradeEngine.h"
#include "controls/VKBmpButtonEx.h"
#include "frame/bars/StatusQuoteSubscriber.h"
#include "frame/common/CMsg.h"
#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/panels/StatebarCfg.h"
#include "frame/panels/StatusBarMessage.h"
#include "frame/panels/StatusBarStatic.h"
#include "frame/theme/FrameTheme.h"
#include "platform/afx/afxmenu.h"
#include "platform/commctrl.h"
#include "platform/gdiplus.h"
#include "platform/process.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace {

using Veko::Utility::Handle;
namespace If = Veko::Interface;

constexpr const wchar_t* SkinGroup = L"状态栏";
// OnNotify handles items only within this range; the control ids given in CreateItems have to stay
// inside it.
constexpr UINT FirstItemId = 10010;
constexpr UINT LastItemId = 10050;

// The name does several jobs: it must equal "Item" in the layout records, it is the tip text, and
// for account buttons it is also the picture name and the account's "Identity".
struct StatusButton {
    const wchar_t* name;
    UINT id;
    const wchar_t* loginType;  // account buttons only
};
// The ids have to lie within 505 to 516, the range that OnCommand passes to OnButtonCommand.
constexpr StatusButton Buttons[] = {
    { L"论坛", 506, nullptr },    { L"云交易", 507, nullptr },   { L"交易", 508, nullptr },
    { L"期货户", 509, L"8" },     { L"外盘户", 510, L"9" },      { L"证券户", 511, L"0" },
    { L"融资融券", 512, L"5" },   { L"个股期权", 513, L"6" },    { L"黄金户", 514, L"7" },
};
constexpr const wchar_t* CreationOrder[] = { L"论坛", L"交易", L"云交易", L"期货户", L"外盘户",
                                             L"融资融券", L"证券户", L"黄金户", L"个股期权" };
// Buttons are placed from the right edge leftwards, so the first name ends up rightmost. Each name
// must also be in Buttons, because Layout uses the result of ButtonNamed without testing it.
constexpr const wchar_t* LayoutOrder[] = { L"论坛", L"云交易", L"交易", L"黄金户", L"个股期权",
                                           L"外盘户", L"期货户", L"融资融券", L"证券户" };
// The same holds here: RefreshAccountButtons relies on each of these names being found in Buttons.
constexpr const wchar_t* AccountKinds[] = { L"期货户", L"外盘户", L"证券户", L"融资融券", L"黄金户", L"个股期权" };

const StatusButton* ButtonNamed(const std::wstring& name)
{
    for (const StatusButton& entry : Buttons)
        if (name == entry.name) return &entry;
    return nullptr;
}

// The "LayoutCfg" records as a list; anything but an array or object is none.
std::vector<Json::Value> LayoutRecords()
{
    std::vector<Json::Value> records;
    const Json::Value cfg = StatebarCfg::Instance().GetLayoutCfg();
    if (!cfg.isArray() && !cfg.isObject()) return records;
    for (const Json::Value& record : cfg)
        if (record.isObject()) records.push_back(record);
    return records;
}

// A member that is not text reads as an empty string, so comparisons with an item name simply
// fail.
std::wstring TextMember(const Json::Value& record, const wchar_t* key)
{
    const Json::Value& value = record[key];
    return value.isString() ? value.asString() : std::wstring();
}

// One matching record with Visible set to the boolean true is enough, even if another record of
// the same name hides the item.
bool VisibleRecord(const wchar_t* name)
{
    for (const Json::Value& record : LayoutRecords())
        if (TextMember(record, L"Item") == name && record[L"Visible"].isBool() && record[L"Visible"].asBool()) return true;
    return false;
}

void Run(const std::wstring& name, const std::map<std::wstring, std::wstring>& params = {})
{
    // OnButtonCommand relies on this for ids in its range that have no action, such as 505.
    if (name.empty()) return;
    if (const auto instructions = Veko::Kernel::GetNamedService<If::InstructSvcI, L"InstructSvc">())
        instructions->Execute(name, params, {});
}

// Looks for a virtual account whose Identity equals the kind and which has at least one entity
// account that the entity manager can return. If either service is absent, the answer is no.
bool HasLoggedInAccount(const std::wstring& kind)
{
    const auto entities = Veko::Kernel::GetNamedService<If::EntityAccountMgrI, L"EntityAccountMgr">();
    const auto virtuals = Veko::Kernel::GetNamedService<If::VirtualAccountMgrI, L"VirtualAccountMgr">();
    if (!entities || !virtuals) return false;
    for (const Json::Value& id : virtuals->GetVirtualAccountIDs()) {
        if (!id.isObject() || !id[L"Identity"].isString() || id[L"Identity"].asString() != kind) continue;
        const auto account = virtuals->GetVirtualAccount(id);
        if (!account) continue;
        for (const Json::Value& entityId : account->GetEntityAccounts(Json::Value()))
            if (entities->GetEntityAccount(entityId)) return true;
    }
    return false;
}

// A single hook for the whole process, shared by all status bars.
CDlgStatusBar::LocalClock& ClockHook()
{
    static CDlgStatusBar::LocalClock clock;
    return clock;
}

}  // namespace

// Passing an empty function brings back the system time, because LocalNow tests the hook first.
void CDlgStatusBar::SetLocalClockForTesting(LocalClock clock) { ClockHook() = std::move(clock); }

Veko::Utility::VirDate CDlgStatusBar::LocalNow()
{
    if (ClockHook()) return ClockHook()();
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so tm_mon 0 becomes month 1.
    return Veko::Utility::VirDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                  local.tm_sec);
}

BEGIN_MESSAGE_MAP(CDlgStatusBar, CDialogEx)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(TickerReloadMsg, OnTickerReload)
    ON_MESSAGE(TickerRowChangedMsg, OnQuoteRowChanged)
    ON_MESSAGE(RestartCheckMsg, OnRestartCheck)
    ON_MESSAGE(StatusBarSwitchedMsg, OnItemSwitched)
    ON_MESSAGE(AccountsChangedMsg, OnAccountsChanged)
    ON_MESSAGE(ReconnectPromptMsg, OnReconnectPrompt)
    ON_MESSAGE(SessionImageMsg, OnSessionImage)
    ON_MESSAGE(ThemeRefreshMsg, OnThemeRefresh)
END_MESSAGE_MAP()

CDlgStatusBar::CDlgStatusBar(CWnd* parent) : CDialogEx(StatusBarTemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(StatusBarTemplateId);
    // Has to come first, as the calls below use m_msgHandler without a test.
    AttachHandler();
    // Deliveries before the window exists are dropped by the handlers themselves.
    m_msgHandler->AddHPMsg(40001);
    m_msgHandler->AddHPMsg(30011);
    // These six ids are the cases of OnVekoNotify; a new one has to be added in both places.
    for (std::uint32_t id : { 10000564u, 58007055u, 58007056u, 58007057u, 10000402u, 10000103u })
        m_msgHandler->AddMsg(id);
    m_compact = VisibleRecord(L"交易所时间");
    m_logoShown = VisibleRecord(L"Logo");
    // The base width is 70 pixels; at a scale of 1.5 the clock gets 105.
    m_clockWidth = static_cast<int>(70 * DpiScale().factorX);
    m_vdLastRestartMsg = Veko::Utility::VirDate();
    m_vdLastRestartMsg.Year = m_vdLastRestartMsg.Month = m_vdLastRestartMsg.Day = 0;
    LoadLogo();
}

// Incoming notifications are cut off first, then the subscriber loses its window before it is
// unsubscribed, and the window goes last.
CDlgStatusBar::~CDlgStatusBar()
{
    DetachHandler();
    if (m_subscriber) {
        m_subscriber->SetWindow(nullptr);
        m_subscriber->Unsubscribe();
    }
    SaveTicker();
    // Destroyed here and not left to a base destructor, so OnDestroy still runs as this class with
    // its members alive.
    if (m_hWnd) DestroyWindow();
}

BOOL CDlgStatusBar::Create(CWnd* parent) { return CDialogEx::Create(StatusBarTemplateId, parent); }

CStatusBarStatic* CDlgStatusBar::GetItem(int key) const
{
    const auto found = m_items.find(key);
    return found == m_items.end() ? nullptr : found->second.get();
}

// Also returns null for a button whose window does not exist, so callers can treat a hidden button
// like an unknown one.
CVKBmpButtonEx* CDlgStatusBar::GetButton(UINT id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() || !found->second->m_hWnd ? nullptr : found->second.get();
}

CQuoteSubscriber* CDlgStatusBar::Subscriber() const { return m_subscriber.get(); }

void CDlgStatusBar::LoadLogo()
{
    // Without a visible Logo record, width and gap are left alone and no logo is looked up.
    if (!m_logoShown) return;
    if (Gdiplus::Bitmap* logo = GetSkinImage(SkinGroup, L"状态栏左侧LOGO")) {
        m_logo = logo;
        // Kept in scaled pixels: it shifts the index items to the right and also bounds the click
        // area of the logo.
        m_logoWidth = static_cast<int>(logo->GetWidth() * DpiScale().factorX);
        m_logoGap = 10;
    }
}

// The items must exist before Refresh, which styles and places them, and the subscriber must know
// the window before it subscribes. A failure of the default handling stops the creation.
int CDlgStatusBar::OnCreate(LPCREATESTRUCT create)
{
    if (static_cast<int>(Default()) == -1) return -1;
    (void)create;
    CreateItems();
    m_itemsReady = true;
    Refresh(0);
    m_subscriber = Handle<CQuoteSubscriber>(new CQuoteSubscriber);
    m_subscriber->SetWindow(m_hWnd);
    m_subscriber->Subscribe();
    LoadTicker();
    return 0;
}

// Items are stored by slot key and start with an empty rectangle; Layout gives them their place.
void CDlgStatusBar::CreateItems()
{
    struct ItemSlot {
        int key;
        const wchar_t* text;
        UINT id;
    };
    // Index0 and Index1 share control id 10012, so an item has to be looked up by its key or its
    // window handle.
    constexpr ItemSlot slots[] = { { Logo, L"Logo", 10011 },    { Index0, L"指标1", 10012 }, { Index1, L"指标2", 10012 },
                                   { Index2, L"指标3", 10013 }, { News, L"新闻", 10014 },    { Connection, L"链接状态", 10015 },
                                   { Clock, L"时间", 10016 } };
    for (const ItemSlot& slot : slots) {
        auto item = std::make_unique<CStatusBarStatic>();
        switch (slot.key) {
        case Index0: item->m_leftSeparator = item->m_rightSeparator = true; break;
        case Index1: item->m_rightSeparator = true; break;
        case Index2:
            item->m_mode = 3;
            item->m_rightSeparator = true;
            break;
        case News: item->m_mode = 0; break;
        case Connection: item->m_holdTime = 0; break;
        default: break;
        }
        item->Create(slot.text, WS_CHILD | 8, CRect(0, 0, 0, 0), this, slot.id);
        item->ShowWindow(SW_SHOW);
        m_items[slot.key] = std::move(item);
    }
}

BOOL CDlgStatusBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CMsg::GetInstance()->AddWindow(m_hWnd);
    // Twice a second, so the displayed time trails a change of second by about half a second at
    // most.
    SetTimer(ClockTimer, 500, nullptr);
    SetTimer(CloudTimer, 1000, nullptr);
    m_nLastContractCount = CountDomesticFuturesContracts();
    TraceDataAlert(L"[Data Alert] 首次登录时合约数量：" + std::to_wstring(m_nLastContractCount) + L" ");
    return TRUE;
}

void CDlgStatusBar::OnDestroy()
{
    // Notifications are detached before the rest is taken down, so the handler queues no more work
    // for this window.
    DetachHandler();
    m_itemsReady = false;
    if (m_subscriber) m_subscriber->SetWindow(nullptr);
    // Quote texts still queued for the window would stay in the container's table for good.
    if (const auto container = GetContainer()) {
        MSG queued;
        // The equal lower and upper bounds take out this one message only. Its wParam is the
        // number under which the container holds the text.
        while (::PeekMessageW(&queued, m_hWnd, TickerRowChangedMsg, TickerRowChangedMsg, PM_REMOVE))
            container->RemoveString(static_cast<std::int32_t>(queued.wParam));
    }
    KillTimer(ClockTimer);
    KillTimer(CloudTimer);
    KillTimer(ConnectingTimer);
    Default();
}

// With flag 0 missing buttons are created; with another value only the forum picture is set again.
// Layout follows the buttons because their widths decide how much room is left for the index
// items.
void CDlgStatusBar::Refresh(int flag)
{
    const auto textFont = GetFrameLogFont(FrameFont::Common);
    for (auto& [key, item] : m_items) {
        item->SetBackColor();
        if (key == News || key == Clock) item->SetTextFont(textFont);
        if (key == Index0 || key == Index1 || key == Index2) {
            item->SetTextFont(GetFrameLogFont(FrameFont::TitleBar));
            item->SetChineseFont(GetFrameLogFont(FrameFont::TitleBar));
            item->SetDigitFont(GetFrameLogFont(FrameFont::IndicatorDigits));
        }
        item->Invalidate();
    }
    RefreshSessionState();
    if (flag == 0) {
        CreateButtons();
    } else if (CVKBmpButtonEx* forum = GetButton(506)) {
        SetButtonPicture(*forum, L"论坛");
    }
    Layout();
    RefreshAccountButtons();
    // Loops over a copy, so the iteration holds whatever UpdateTickerRow does to m_rows.
    for (const TickerRow& row : std::vector<TickerRow>(m_rows)) UpdateTickerRow(row.stock);
    UpdateSessionTip();
    // Writes the time at once instead of leaving the item without it until the next timer message.
    ClockTick();
}

void CDlgStatusBar::CreateButtons()
{
    for (const wchar_t* name : CreationOrder) CreateButton(name);
}

// A button appears only if the layout has a visible record of its name. With no record, or when
// the first one is hidden, none is created.
void CDlgStatusBar::CreateButton(const std::wstring& name)
{
    const StatusButton* entry = ButtonNamed(name);
    if (!entry) return;
    for (const Json::Value& record : LayoutRecords()) {
        if (TextMember(record, L"Item") != name) continue;
        if (!record[L"Visible"].isBool() || !record[L"Visible"].asBool()) return;
        auto& button = m_buttons[entry->id];
        // A live button is kept, so neither a second Refresh(0) nor a duplicate record creates it
        // twice.
        if (button && button->m_hWnd) continue;
        button = std::make_unique<CVKBmpButtonEx>();
        button->Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, entry->id);
        button->SetDefaultBKColor(GetFrameColor(FrameColor::StatusBarBackground));
        // The pictures carry no caption: the pointer over a button names it.
        button->SetTipMsg(name);
        // Only these two pictures are independent of a login; CloudTick and RefreshAccountButtons
        // choose the others.
        if (name == L"论坛" || name == L"交易") SetButtonPicture(*button, name);
    }
}

void CDlgStatusBar::SetButtonPicture(CVKBmpButtonEx& button, const std::wstring& picture)
{
    button.SetDefaultBKColor(GetFrameColor(FrameColor::StatusBarBackground));
    static const int states[] = { 0, 1, 2, 0, 0, 1 };
    // If the skin lacks the picture, the button keeps the one it had and only its background
    // colour is updated.
    if (Gdiplus::Bitmap* image = GetSkinImage(SkinGroup, picture)) button.SetBack(image, 3, states, TRUE);
}

void CDlgStatusBar::RefreshAccountButtons()
{
    for (const wchar_t* kind : AccountKinds) {
        CVKBmpButtonEx* button = GetButton(ButtonNamed(kind)->id);
        if (!button) continue;
        // A kind without a login uses the picture name with a suffix: 证券户 becomes 证券户未登录.
        SetButtonPicture(*button, HasLoggedInAccount(kind) ? std::wstring(kind) : std::wstring(kind) + L"未登录");
    }
}

void CDlgStatusBar::OnSize(UINT type, int cx, int cy)
{
    Default();
    (void)type, (void)cx, (void)cy;
    Layout();
}

// Works from the right edge leftwards: clock, connection item, then the visible buttons. What
// remains to the left becomes m_tickerLimit, the right bound for the index items.
void CDlgStatusBar::Layout()
{
    // Size messages can arrive before CreateItems has run, when there is nothing to place.
    if (!m_hWnd || m_items.empty()) return;
    CRect client;
    GetClientRect(&client);
    const int top = client.top + 1, bottom = client.bottom - 1, right = client.right;
    const int w = m_clockWidth;
    auto place = [&](CWnd* wnd, int left, int r) { wnd->MoveWindow(left, top, r - left, bottom - top); };
    // The compact form places these two items only and leaves the index items and buttons where
    // they are.
    if (m_compact) {
        place(GetItem(Clock), right - w - 2, right - 2);
        place(GetItem(Connection), right - w - 32, right - 62);
        return;
    }
    m_tickerLimit = 0;
    place(GetItem(Clock), right - w - 2, right - 4);
    const int c = static_cast<int>(24 * DpiScale().factorX);
    place(GetItem(Connection), right - w - 6 - c, right - w - 6);
    // x is the distance from the right edge already in use. At scale 1 with a clock width of 70 it
    // starts at 70 + 6 + 24 + 4 = 104. In a bar 1000 wide, a button of 50 then spans 846 to 896
    // and x grows to 158; with no further button the limit is 842.
    int x = w + 6 + c + 4;
    for (const wchar_t* name : LayoutOrder) {
        CVKBmpButtonEx* button = GetButton(ButtonNamed(name)->id);
        // A button that does not exist takes no room, so the next one moves up to its place.
        if (!button) continue;
        const int bw = button->GetPicSize().cx;
        place(button, right - x - bw, right - x);
        x += bw + 4;
    }
    m_tickerLimit = right - x;
    LayoutIndexItems(m_indexWidths[0], m_indexWidths[1], m_indexWidths[2]);
}

// A negative width means that the item keeps its current one, so a caller can resize a single item
// and still have all three lined up.
void CDlgStatusBar::LayoutIndexItems(int width0, int width1, int width2)
{
    if (!m_hWnd || m_items.empty()) return;
    CRect client;
    GetClientRect(&client);
    const int top = client.top + 1, bottom = client.bottom - 1;
    const int widths[3] = { width0, width1, width2 };
    int lastRight = -1;
    // With no room left of the limit no index item is moved, and the news item falls back to the
    // position worked out below.
    if (client.left + 2 < m_tickerLimit) {
        int left = client.left + m_logoGap + m_logoWidth;
        for (int i = 0; i < 3; ++i) {
            CStatusBarStatic* item = GetItem(Index0 + i);
            CRect current;
            item->GetWindowRect(&current);
            // The rectangle is in screen coordinates, which does not matter here because only its
            // width is used.
            const int width = widths[i] < 0 ? current.Width() : widths[i];
            int r = left + width;
            // The first item is cut at the limit, the second is left out if it would start there,
            // and the third is shown only if it ends before it. With widths of 100 each, a start
            // at 0 and a limit of 250, the third would end at 300 and is collapsed; the news item
            // then starts at 205.
            if (i == 0) {
                r = std::min(r, m_tickerLimit);
            } else if (i == 1 && left >= m_tickerLimit) {
                break;
            } else if (i == 2 && r >= m_tickerLimit) {
                item->MoveWindow(0, 0, 0, 0);
                break;
            }
            item->MoveWindow(left, top, r - left, bottom - top);
            lastRight = r;
            left = r;
        }
    }
    if (lastRight < 0) {
        CRect first;
        GetItem(Index0)->GetWindowRect(&first);
        // Here the position itself counts, so it has to be converted to client coordinates.
        ScreenToClient(&first);
        lastRight = first.right;
    }
    GetItem(News)->MoveWindow(lastRight + 5, top, 0, bottom - top);
}

BOOL CDlgStatusBar::OnEraseBkgnd(CDC* dc)
{
    CRect clip;
    // Filling only the clip box limits the work to the area that needs repainting.
    dc->GetClipBox(&clip);
    ::FillRect(dc->GetSafeHdc(), &clip, GetFrameBrush(FrameBrush::StatusBarBackground));
    return TRUE;
}

// Draws background and logo into a memory bitmap and copies it over in one step, which avoids
// flicker.
void CDlgStatusBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    HDC target = paint.GetSafeHdc();
    HDC memory = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.Width(), client.Height());
    // The previous bitmap is remembered so that it can be selected back at the end; a bitmap still
    // selected into a device context cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    HBRUSH brush = GetFrameBrush(FrameBrush::StatusBarBackground);
    if (brush) ::FillRect(memory, &client, brush);
    if (m_logo) {
        const int w = static_cast<int>(m_logo->GetWidth() * DpiScale().factorX);
        const int h = static_cast<int>(m_logo->GetHeight() * DpiScale().factorY);
        Gdiplus::Graphics g(memory);
        // The logo is centred vertically: in a bar 24 high, a logo of 20 starts at 2. Its drawn
        // height is limited to that of the bar.
        g.DrawImage(m_logo, client.left + 2, (client.Height() - h) / 2, w, std::min<int>(client.Height(), h));
    }
    ::BitBlt(target, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

void CDlgStatusBar::OnTimer(UINT_PTR id)
{
    switch (id) {
    case ClockTimer: ClockTick(); break;
    case CloudTimer: CloudTick(); break;
    case ConnectingTimer: {
        static const wchar_t* frames[] = { L"连接中1", L"连接中2", L"连接中3" };
        if (CStatusBarStatic* item = GetItem(Connection)) {
            item->m_backImage = GetSkinImage(SkinGroup, frames[m_animationStep]);
            item->Invalidate();
        }
        // Runs through 0, 1, 2 and back to 0; the value indexes the three frames above and must
        // stay in that range.
        m_animationStep = (m_animationStep + 1) % 3;
        break;
    }
    default: Default(); break;
    }
}

void CDlgStatusBar::ClockTick()
{
    CStatusBarStatic* clock = GetItem(Clock);
    if (!clock) return;
    const Veko::Utility::VirDate now = LocalNow();
    wchar_t text[32];
    // The hour has no leading zero, while minutes and seconds do: 9:05:07.
    swprintf(text, 32, L"%d:%02d:%02d", now.Hour, now.Minute, now.Second);
    StatusBarMessage message;
    message.SetItem(text, GetFrameColor(FrameColor::FrameText), 0);
    // The old text is removed first, so the item holds just the current time.
    clock->ClearMessages();
    clock->SetMessage(0, message.ToText());
    clock->Invalidate();
}

void CDlgStatusBar::CloudTick()
{
    CVKBmpButtonEx* button = GetButton(507);
    if (!button) return;
    button->SetWindowText(L"");
    const auto users = Veko::Kernel::GetNamedService<If::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return;
    const int state = users->IsUserSet() ? 1 : 0;
    // The timer fires every second, but the picture and the layout are redone only when the login
    // state has changed.
    if (state == m_cloudState) return;
    m_cloudState = state;
    SetButtonPicture(*button, state ? L"云交易已登录" : L"云交易未登录");
    // The new picture may have another width, which moves the buttons to its left and the limit
    // for the index items.
    Layout();
}

BOOL CDlgStatusBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id >= 505 && id <= 516) {
        OnButtonCommand(id);
        return TRUE;
    }
    // The choice in the context menu arrives here as an ordinary command, because OnContextMenu
    // does not ask for it as a return value.
    if (id == SettingsCommand) {
        OnSettingsCommand();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

// Each case only fills in an instruction name and parameters; the call itself is made once at the
// end. An id without a case or a login type leaves the name empty, and Run ignores it.
void CDlgStatusBar::OnButtonCommand(UINT id)
{
    std::wstring name;
    std::map<std::wstring, std::wstring> params;
    switch (id) {
    case 506: name = L"GoToForum"; break;
    case 507: {
        const auto users = Veko::Kernel::GetNamedService<If::UserMgrSvcI, L"UserMgrSvc">();
        if (!users) return;
        if (users->IsUserSet()) {
            CMenu menu;
            menu.CreatePopupMenu();
            menu.AppendMenu(MF_STRING, 2, L"绑定账号");
            menu.AppendMenu(MF_STRING, 1, L"退出登录");
            CRect rect;
            if (CVKBmpButtonEx* button = GetButton(507)) button->GetWindowRect(&rect);
            // With TPM_RETURNCMD the chosen id is the return value and no command message is sent,
            // so ids 1 and 2 cannot clash with other commands. Closing the menu without a choice
            // gives 0.
            const int choice = menu.TrackPopupMenuEx(TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, rect.left,
                                                     rect.top - 65, this, nullptr);
            if (choice == 1) params[L"LoginOptionFlag"] = L"1";
            if (choice == 2) params[L"BiotingeAccount"] = L"1";
        } else {
            params[L"LoginOptionFlag"] = L"0";
        }
        name = L"CallNet_TradeLogin";
        break;
    }
    case 508:
        name = L"ShowTrade";
        params[L"Source"] = L"Statusbar";
        break;
    case 515: name = L"GoToPhone"; break;
    default:
        // The login type picks out the account buttons: id 511 runs "ShowTrade" with LoginType
        // "0".
        for (const StatusButton& entry : Buttons)
            if (entry.id == id && entry.loginType) {
                name = L"ShowTrade";
                params[L"LoginType"] = entry.loginType;
                params[L"Source"] = L"Statusbar";
            }
        break;
    }
    // Without a trade engine nobody carries out "ShowTrade": the click says why.
    if (name == L"ShowTrade" && !Veko::Kernel::GetNamedService<If::VKTEngineI, L"VKTEngine">()) {
        ShowNoTradeEngine(m_hWnd);
        return;
    }
    Run(name, params);
}

void CDlgStatusBar::OnContextMenu(CWnd*, CPoint point)
{
    if (!StatebarCfg::Instance().IsRightMenuSupported()) return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, SettingsCommand, L"状态栏品种设置");
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CDlgStatusBar::OnSettingsCommand() { Run(L"PopupSettingDlg", { { L"MainTab", L"0" }, { L"SubTab", L"3" } }); }

// Acts on each record of the given name, so several records open several addresses.
void CDlgStatusBar::OpenWebSites(const std::wstring& itemName)
{
    for (const Json::Value& record : LayoutRecords()) {
        if (TextMember(record, L"Item") != itemName) continue;
        const std::wstring site = TextMember(record, L"WebSite");
        OpenWebAddress(site);
    }
}

void CDlgStatusBar::OnLButtonDown(UINT flags, CPoint point)
{
    Default();
    (void)flags;
    CRect client;
    GetClientRect(&client);
    // Only the horizontal position is tested, so the full height of the bar above and below the
    // logo reacts as well. The address comes from the LOGO地址 records, separate from the "Logo"
    // record that makes the picture visible.
    if (m_logoShown && point.x >= client.left + 2 && point.x <= client.left + 2 + m_logoWidth) OpenWebSites(L"LOGO地址");
}

// Returns -1 for a window that is not an item. OnNotify takes any negative key that way, so slot
// keys must not be negative.
int CDlgStatusBar::KeyOf(HWND window) const
{
    for (const auto& [key, item] : m_items)
        if (item->m_hWnd == window) return key;
    return -1;
}

BOOL CDlgStatusBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const int key = header ? KeyOf(header->hwndFrom) : -1;
    // Notifications from buttons and other children go on to the base class.
    if (key < 0) return CDialogEx::OnNotify(wParam, lParam, result);
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(header->hwndFrom));
    if (id < FirstItemId || id > LastItemId) return CDialogEx::OnNotify(wParam, lParam, result);
    if (header->code == NM_CLICK && key == Clock) OpenWebSites(L"时间");
    if (header->code == NM_DBLCLK) OnItemDblClk(key, static_cast<int>(header->idFrom));
    return TRUE;
}

// Sees the press before the item's own window does. While the connection is not normal, a click on
// the connection item opens the login and is swallowed; other messages pass through.
BOOL CDlgStatusBar::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_LBUTTONDOWN && !m_connectionNormal.load()) {
        if (CStatusBarStatic* item = GetItem(Connection)) {
            CRect rect;
            // Item rectangle and cursor position are both in screen coordinates, so no conversion
            // is needed.
            item->GetWindowRect(&rect);
            POINT cursor;
            ::GetCursorPos(&cursor);
            if (rect.PtInRect(cursor)) {
                Run(L"QuoteLoginUI");
                return TRUE;
            }
        }
    }
    return CDialogEx::PreTranslateMessage(msg);
}

LRESULT CDlgStatusBar::OnItemSwitched(WPARAM, LPARAM)
{
    if (CStatusBarStatic* item = GetItem(Index2)) {
        // Stored as well as applied, so that the next full Layout keeps the width. The first two
        // items pass -1 and stay as wide as they are.
        m_indexWidths[2] = item->GetContentWidth() + 12;
        LayoutIndexItems(-1, -1, m_indexWidths[2]);
    }
    return 0;
}

LRESULT CDlgStatusBar::OnAccountsChanged(WPARAM, LPARAM)
{
    RefreshAccountButtons();
    return 0;
}

LRESULT CDlgStatusBar::OnThemeRefresh(WPARAM, LPARAM)
{
    // The logo comes before Refresh, because the layout done there uses its width.
    LoadLogo();
    Refresh(1);
    Invalidate();
    return 0;
}

// Posts a message and returns at once; the controls are touched later, when the window handles
// that message.
void CDlgStatusBar::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    switch (msgId) {
    case 10000103:
        // The prompt needs all of this together: an object payload, a quote session, a logout, and
        // BreakNotify as the boolean true. Any other session change is ignored.
        if (payload.isObject() && payload[L"SessionType"] == Json::Value(L"QuoteSession") &&
            payload[L"State"] == Json::Value(L"Logout") && payload[L"BreakNotify"].isBool() &&
            payload[L"BreakNotify"].asBool())
            ::PostMessageW(m_hWnd, ReconnectPromptMsg, 0, 0);
        break;
    // These four ids share one reaction, since RefreshAccountButtons looks up the state of every
    // account kind again and needs nothing from the payload.
    case 10000402:
    case 58007055:
    case 58007056:
    case 58007057: ::PostMessageW(m_hWnd, AccountsChangedMsg, 0, 0); break;
    case 10000564: ::PostMessageW(m_hWnd, TickerReloadMsg, 0, 0); break;
    default: break;
    }
}
