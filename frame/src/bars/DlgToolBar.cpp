/*
 * Builds a toolbar from the records in ToolbarCfg, lays it out as a row or a column and turns
 * clicks into instructions for the instruction service. Refresh creates one button per CtrlID in
 * m_mapButtons, which owns them, then lists in m_vecScreenButtons those that this toolbar's screen
 * shows, gives them pictures and places them. Cycle and window-type tables filled at creation
 * later let OnHighlight find the button that matches the active content window. Notifications
 * reach OnVekoNotify, which only posts to the window, so the buttons are changed on the window's
 * own thread.
 */
#include "frame/bars/DlgToolBar.h"

#include <algorithm>

#include "controls/SkinButton.h"
#include "controls/VKBmpButtonEx.h"
#include "frame/common/CMsg.h"
#include "frame/dialogs/DlgCycleMgr.h"
#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/menus/CycleParams.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/panels/ToolbarCfg.h"
#include "frame/theme/FrameTheme.h"
#include "platform/crt.h"
#include "platform/gdiplus.h"
#include "platform/windlg.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/ContentWindowI.h"

namespace {

using Veko::Interface::ContentWindowI;
using Veko::Interface::InstructParams;
using Veko::Utility::Handle;

// Values of a record's "Call" that OnButtonClick handles itself instead of passing them on as
// instruction names.
constexpr const wchar_t* PopOutCall = L"弹出";
constexpr const wchar_t* CycleMenuCall = L"周期变换";
constexpr const wchar_t* UserCycleMenuCall = L"自定义周期";

Handle<Veko::Interface::InstructSvcI> DlgToolBarInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

// The handle is empty when the service is missing or has no active window, so callers test it
// before use.
Handle<ContentWindowI> ActiveWindow()
{
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    return windows ? windows->GetActiveWindow() : Handle<ContentWindowI>();
}

void Execute(const std::wstring& name, const InstructParams& params) { CDlgToolBar::RunInstruction(name, params); }

// "WndCount" as the record holds it (text, or a number); never more than the record has
// members, so a forged count cannot make the search run on.
int WindowInstructionCount(const Json::Value& record)
{
    const Json::Value count = record.get(L"WndCount", Json::Value());
    long long value = 0;
    if (count.isString()) value = _wtoi64(count.asString().c_str());
    else if (count.isInt64()) value = count.asInt64();
    // In a record of 8 members "3" gives 3, "500" gives 8 and "-1" gives 0; a missing count or
    // text without a number also gives 0.
    return static_cast<int>(std::clamp<long long>(value, 0, record.size()));
}

// The cycle of a K-line chart's "CurrentCycle" name: {code, count}; count 0 when the name is
// not a cycle the toolbar knows.
std::pair<int, int> CycleOfName(const std::wstring& name, int interval)
{
    struct Fixed {
        const wchar_t* name;
        int code;
        int count;
    };
    // The name settles both parts, and names of one unit share a code: KLine_4Hour gives {144, 4}
    // and KLine_Hour gives {144, 1}. The pairs have to match the cycleType and num of the button
    // records, or CycleButtonOf finds nothing.
    static constexpr Fixed fixed[] = {
        { L"KLine_Year", 149, 1 },     { L"KLine_Season", 148, 1 },   { L"KLine_Month", 147, 1 },
        { L"KLine_Week", 146, 1 },     { L"KLine_Day", 145, 1 },      { L"KLine_4Hour", 144, 4 },
        { L"KLine_3Hour", 144, 3 },    { L"KLine_2Hour", 144, 2 },    { L"KLine_Hour", 144, 1 },
        { L"KLine_5Second", 150, 5 },  { L"KLine_15Second", 150, 15 }, { L"KLine_30Second", 150, 30 },
        { L"KLine_Min", 143, 1 },      { L"KLine_3Min", 143, 3 },     { L"KLine_5Min", 143, 5 },
        { L"KLine_10Min", 143, 10 },   { L"KLine_15Min", 143, 15 },   { L"KLine_20Min", 143, 20 },
        { L"KLine_30Min", 143, 30 },
    };
    for (const Fixed& f : fixed)
        if (name == f.name) return { f.code, f.count };
    // These names carry no count, so it comes from the interval: KLine_AnyMin with 7 gives {143,
    // 7}. With 5 it gives {143, 5}, the same as KLine_5Min, and so leads to the same button. An
    // interval below 1 gives {0, 0}.
    const int anyCode = name == L"KLine_AnySecond" ? 150 : name == L"KLine_AnyMin" ? 143 : name == L"KLine_AnyDay" ? 145 : 0;
    if (anyCode && interval >= 1) return { anyCode, interval };
    return { 0, 0 };
}

// Accepts the interval as text or as a number; when it is missing the result is 0, which
// CycleOfName refuses for the names that need it.
int IntervalOf(const Json::Value& answer)
{
    const Json::Value interval = answer.get(L"Interval", Json::Value());
    if (interval.isString()) return _wtoi(interval.asString().c_str());
    return JsonGetInt(answer, L"Interval", 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgToolBar, CDialogEx)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_MESSAGE(CDlgToolBar::FloatingMsg, OnFloating)
    ON_MESSAGE(CDlgToolBar::HighlightMsg, OnHighlight)
    ON_MESSAGE(CDlgToolBar::RefreshMsg, OnRefreshMsg)
    ON_MESSAGE(ThemeRefreshMsg, OnThemeRefresh)
    ON_MESSAGE(CDlgToolBar::CycleManagerMsg, OnCycleManager)
    ON_MESSAGE(CDlgToolBar::SelfCycleMsg, OnSelfCycle)
END_MESSAGE_MAP()

CDlgToolBar::CDlgToolBar()
    : CDialogEx(ToolBarTemplate, nullptr), m_btnExpand(std::make_unique<CSkinButton>()),
      m_btnTrade(std::make_unique<CVKBmpButtonEx>())
{
    m_lpDialogTemplate = FrameDialogTemplate(ToolBarTemplate);
    // The default measures are scaled once here, so the layout code uses them as they are and must
    // not scale them again.
    m_nGap = ScaleX(m_nGap);
    m_nLeftMargin = ScaleX(m_nLeftMargin);
    m_nExpandWidth = ScaleX(m_nExpandWidth);
}

CDlgToolBar::~CDlgToolBar()
{
    // The handler is detached before the window and the members go, so that no notification
    // arrives at a half-destroyed toolbar.
    DetachHandler();
    if (m_hWnd) DestroyWindow();
}

void CDlgToolBar::DropMessages()
{
    if (m_msgHandler && GetNormalMsgCenter()) m_msgHandler->RemoveAllMsgs();
}

BOOL CDlgToolBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    {
        // OnVekoNotify drops everything while m_window is empty, so the handle is published before
        // the subscriptions below.
        std::lock_guard lock(m_windowLock);
        m_window = m_hWnd;
    }
    CMsg::GetInstance()->AddWindow(m_hWnd);
    // Removes the caption and the borders so that the dialog sits in its parent as a flat strip.
    ModifyStyle(WS_CAPTION | DS_MODALFRAME, 0);
    ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 0);
    m_toolTips.Create(this);
    m_toolTips.Activate(TRUE);
    if (m_msgHandler && GetNormalMsgCenter()) {
        m_msgHandler->AddMsg(MsgActiveWindowChanged);
        m_msgHandler->AddMsg(MsgChartCycleChanged);
        m_msgHandler->AddMsg(MsgToolFunctionsChanged);
    }
    // The trade button stays hidden: nothing asks for it yet.
    m_btnTrade->Create(L"", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, TradeButtonId);

    m_btnExpand->Create(L"展开", this, ExpandButtonId);
    m_btnExpand->SetTipMsg(L"展开");
    m_toolTips.AddTool(m_btnExpand.get(), L"展开");
    // The pictures have to be loaded before Refresh, whose ApplyImages asks for them by name. The
    // placing itself is left to WM_SIZE, hence the false.
    ToolbarCfg::Instance().LoadImages();
    Refresh(false);
    return TRUE;
}

void CDlgToolBar::OnDestroy()
{
    {
        // Cleared under the lock, so once this block is done no other thread can post to the
        // handle being destroyed.
        std::lock_guard lock(m_windowLock);
        m_window = HWND();
    }
    DropMessages();
    Default();
}

// ---- Refresh ----

void CDlgToolBar::Refresh(bool layout)
{
    // Each step uses the one before: the screen list looks up created buttons, pictures go to the
    // listed buttons, and the areas and the layout use the resulting sizes.
    CreateButtons();
    BuildScreenButtons();
    ApplyImages();
    SetButtonAreas();
    if (layout) Layout();
}

// Returns null for an id that already has a button, so a refresh keeps existing buttons and adds
// only new ones. Records without a CtrlID all count as id 0, of which only the first gets a
// button.
CSkinButton* CDlgToolBar::MakeButton(const Json::Value& record)
{
    const int id = JsonGetInt(record, L"CtrlID", 0);
    if (m_mapButtons.count(id)) return nullptr;
    auto button = std::make_unique<CSkinButton>();
    button->Create(JsonGetWString(record, L"Desc", L""), this, static_cast<UINT>(id));
    button->SetBGColor(GetFrameColor(FrameColor::ToolbarBackground));
    CSkinButton* made = button.get();
    m_mapButtons[id] = std::move(button);
    return made;
}

void CDlgToolBar::CreateButtons()
{
    auto& cfg = ToolbarCfg::Instance();
    for (const Json::Value& record : cfg.GetSysCommandBtn()) {
        if (!record.isObject()) continue;
        CSkinButton* button = MakeButton(record);
        // Skipping known buttons also keeps the two tables below from collecting the same button
        // again at each refresh.
        if (!button) continue;
        if (record.isMember(L"cycleType") && record.isMember(L"num")) {
            const int code = _wtoi(JsonGetWString(record, L"cycleType", L"0").c_str());
            // The code is stored as text and the count as a number: cycleType "143" with num 5
            // becomes {button, 5, 143}, count before code.
            m_vecCycleButtons.push_back({ button->GetSafeHwnd(), JsonGetInt(record, L"num", 0), code });
        }
        const std::wstring type = JsonGetWString(record, L"ButtonType", L"");
        // OnHighlight looks a content window's type up here. When two new records name the same
        // type, the later one replaces the earlier.
        if (!type.empty()) m_mapTypeButtons[type] = button->GetSafeHwnd();
    }
    for (const Json::Value& record : cfg.GetFixButton())
        if (record.isObject()) MakeButton(record);
}

void CDlgToolBar::BuildScreenButtons()
{
    // The old tips are taken off before the list is cleared, while it still tells which buttons
    // have one; otherwise each rebuild would register them again.
    for (const ScreenButton& shown : m_vecScreenButtons) m_toolTips.DelTool(shown.button);
    m_vecScreenButtons.clear();
    for (const Json::Value& record : ToolbarCfg::Instance().GetUserTools(m_nScreen)) {
        const auto found = m_mapButtons.find(JsonGetInt(record, L"CtrlID", 0));
        // A user tool whose id has no button is left out of the bar.
        if (found == m_mapButtons.end()) continue;
        // The list borrows the button and keeps its own copy of the record. The pointer stays
        // valid because the buttons remain in m_mapButtons across refreshes.
        m_vecScreenButtons.push_back({ JsonGetWString(record, L"Call", L""), found->second.get(), record });
        const std::wstring desc = JsonGetWString(record, L"Desc", L"");
        found->second->SetTipMsg(desc);
        m_toolTips.AddTool(found->second.get(), desc.c_str());
    }
}

Gdiplus::Bitmap* CDlgToolBar::KeepImage(const std::wstring& name)
{
    const ToolbarCfg::Image image = ToolbarCfg::Instance().GetImage(name);
    if (!image || image->GetWidth() == 0) return nullptr;
    // Buttons receive a bare pointer, so the set shares ownership of the picture for as long as a
    // button may draw it. A picture of zero width counts as missing.
    m_setImagesShown.insert(image);
    return image.get();
}

void CDlgToolBar::ApplyImages()
{
    const COLORREF background = GetFrameColor(FrameColor::ToolbarBackground);
    if (Gdiplus::Bitmap* trade = KeepImage(L"交易")) {
        static constexpr int states[] = { 0, 1, 2 };
        m_btnTrade->SetBack(trade, 3, states, TRUE);
    }
    if (Gdiplus::Bitmap* expand = KeepImage(L"展开")) {
        m_btnExpand->SetBgImageInfo(expand, 3);
        // The picture's scaled width replaces the default set in the constructor; the layout keeps
        // this much room free for the expand button.
        m_nExpandWidth = ScaledSize(*m_btnExpand).cx;
    }
    m_btnExpand->SetBGColor(background);
    for (const ScreenButton& shown : m_vecScreenButtons) {
        if (Gdiplus::Bitmap* image = KeepImage(JsonGetWString(shown.record, L"image", L""))) {
            shown.button->SetBgImageInfo(image, 3);
            shown.button->Invalidate();
        }
    }
    // Also covers buttons that this screen doesn't show at present, so they have the right
    // background when a later refresh brings them in.
    for (const Json::Value& record : ToolbarCfg::Instance().GetSysCommandBtn()) {
        if (CSkinButton* button = Button(JsonGetInt(record, L"CtrlID", 0))) button->SetBGColor(background);
    }
    for (const Json::Value& record : ToolbarCfg::Instance().GetFixButton()) {
        CSkinButton* button = Button(JsonGetInt(record, L"CtrlID", 0));
        Gdiplus::Bitmap* image = button ? KeepImage(JsonGetWString(record, L"image", L"")) : nullptr;
        if (!image) continue;
        const std::wstring desc = JsonGetWString(record, L"Desc", L"");
        button->SetBgImageInfo(image, 3);
        button->SetBGColor(background);
        button->SetTipMsg(desc);
        // The tip is removed first because this runs on every refresh and theme change and would
        // otherwise add the same button repeatedly.
        m_toolTips.DelTool(button);
        m_toolTips.AddTool(button, desc.c_str());
        button->Invalidate();
    }
}

void CDlgToolBar::SetButtonAreas()
{
    for (const ScreenButton& shown : m_vecScreenButtons) {
        const SIZE size = ScaledSize(*shown.button);
        shown.button->SetBtArea(CRect(0, 0, size.cx, size.cy));
    }
}

// The button reports its size in unscaled pixels, and scaling happens here on each call without
// being stored: 24 x 24 at a scale of 1.5 gives 36 x 36 however often it is asked.
SIZE CDlgToolBar::ScaledSize(const CSkinButton& button) const
{
    const SIZE size = button.GetBtSize();
    return SIZE { ScaleX(size.cx), ScaleY(size.cy) };
}

CSkinButton* CDlgToolBar::Button(int ctrlId) const
{
    const auto found = m_mapButtons.find(ctrlId);
    return found == m_mapButtons.end() ? nullptr : found->second.get();
}

std::vector<int> CDlgToolBar::ScreenButtonIds() const
{
    std::vector<int> ids;
    for (const ScreenButton& shown : m_vecScreenButtons) ids.push_back(shown.button->GetDlgCtrlID());
    return ids;
}

// False for a button that exists but isn't in this screen's list, which keeps OnHighlight from
// selecting something that isn't shown.
bool CDlgToolBar::IsScreenButton(HWND button) const
{
    return std::any_of(m_vecScreenButtons.begin(), m_vecScreenButtons.end(),
                       [&](const ScreenButton& shown) { return shown.button->GetSafeHwnd() == button; });
}

// ---- Layout and painting ----

void CDlgToolBar::OnSize(UINT, int, int) { Layout(); }

void CDlgToolBar::Layout()
{
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // An empty client area has no room to share out, so the buttons stay as they are until the
    // next size.
    if (client.IsRectEmpty()) return;
    if (m_btnTrade->GetSafeHwnd()) {
        const SIZE trade = m_btnTrade->GetPicSize();
        const int width = ScaleX(trade.cx), height = ScaleY(trade.cy);
        m_btnTrade->MoveWindow(client.right - width - 24, client.top + (client.Height() - height) / 2, width, height);
    }
    // Only a client narrower than it is high becomes a column; a square one is laid out as a row.
    m_bVertical = client.Width() < client.Height();
    // Everything is hidden first, and the layout shows only what it places, so buttons that no
    // longer fit or belong to the screen disappear.
    for (auto& [id, button] : m_mapButtons) button->ShowWindow(SW_HIDE);
    if (m_bVertical) LayoutColumn(client);
    else LayoutRow(client);
    // The layouts move the fixed buttons without showing them, so they are brought back here after
    // the general hiding.
    for (const Json::Value& record : ToolbarCfg::Instance().GetFixButton())
        if (CSkinButton* button = Button(JsonGetInt(record, L"CtrlID", 0))) button->ShowWindow(SW_SHOW);
    Invalidate();
}

void CDlgToolBar::Place(CSkinButton& button, int x, int y, SIZE size)
{
    button.MoveWindow(x, y, size.cx, size.cy);
    button.ShowWindow(SW_SHOW);
}

void CDlgToolBar::LayoutRow(const CRect& client)
{
    CRect work = client;
    // Leaves the top pixel row free for the line that OnPaint draws there.
    work.top += 1;
    // Several fixed buttons line up leftwards from the far end.
    for (const Json::Value& record : ToolbarCfg::Instance().GetFixButton()) {
        CSkinButton* button = Button(JsonGetInt(record, L"CtrlID", 0));
        if (!button) continue;
        const SIZE size = ScaledSize(*button);
        button->MoveWindow(work.right - size.cx, work.top + (work.Height() - size.cy) / 2, size.cx, size.cy);
        work.right -= size.cx;
    }
    int x = m_nLeftMargin;
    for (const ScreenButton& shown : m_vecScreenButtons) {
        const SIZE size = ScaledSize(*shown.button);
        const int end = work.left + x + size.cx;
        // Room for the expand button is always kept. With a right edge of 300, an expand width of
        // 20, a left margin of 10, a gap of 5 and buttons 60 wide, four end at 70, 135, 200 and
        // 265. The fifth would end at 330, past the limit of 280, so the loop stops and the expand
        // button goes to 270.
        if (end >= work.right || end >= work.right - m_nExpandWidth) break;
        Place(*shown.button, work.left + x, work.top + (work.Height() - size.cy) / 2, size);
        x += size.cx + m_nGap;
    }
    SIZE expand = ScaledSize(*m_btnExpand);
    // Without a picture the expand button takes the default width and the full height of the row.
    if (expand.cx == 0) expand = SIZE { m_nExpandWidth, work.Height() };
    m_btnExpand->MoveWindow(work.left + x, work.top + (work.Height() - expand.cy) / 2, expand.cx, expand.cy);
    m_btnExpand->ShowWindow(SW_SHOW);
}

void CDlgToolBar::LayoutColumn(const CRect& client)
{
    CRect work = client;
    // Several fixed buttons stack downwards from the top.
    for (const Json::Value& record : ToolbarCfg::Instance().GetFixButton()) {
        CSkinButton* button = Button(JsonGetInt(record, L"CtrlID", 0));
        if (!button) continue;
        const SIZE size = ScaledSize(*button);
        button->MoveWindow(work.left + (work.Width() - size.cx) / 2, work.top, size.cx, size.cy);
        work.top += size.cy;
    }
    int y = 0;
    for (const ScreenButton& shown : m_vecScreenButtons) {
        const SIZE size = ScaledSize(*shown.button);
        const int bottom = work.top + y + size.cy;
        // A button that doesn't fit at all is passed over, so a shorter one after it may still be
        // placed, while one that ends inside the room kept for the expand button stops the column.
        // With a bottom of 200 and 20 kept, an end at 210 is passed over and one at 190 stops.
        if (bottom >= work.bottom) continue;
        if (bottom >= work.bottom - m_nExpandWidth) break;
        Place(*shown.button, work.left + (work.Width() - size.cx) / 2, work.top + y, size);
        y += size.cy + m_nGap;
    }
    SIZE expand = ScaledSize(*m_btnExpand);
    // In a column m_nExpandWidth serves as the height, both here and in the room kept above.
    if (expand.cx == 0) expand = SIZE { work.Width(), m_nExpandWidth };
    m_btnExpand->MoveWindow(work.left + (work.Width() - expand.cx) / 2, work.top + y, expand.cx, expand.cy);
    m_btnExpand->ShowWindow(SW_SHOW);
}

// Reports the background as done because OnPaint fills the whole client area; erasing it first
// would only add flicker.
BOOL CDlgToolBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgToolBar::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, GetFrameBrush(FrameBrush::ToolbarBackground));
    // The line belongs to the row layout only. The old pen is selected back before EndPaint, as
    // the device context has to be returned with its own objects.
    if (!m_bVertical) {
        const HGDIOBJ old = ::SelectObject(dc, GetFramePen(FramePen::ToolbarTopLine));
        ::MoveToEx(dc, client.left, client.top, nullptr);
        ::LineTo(dc, client.right, client.top);
        ::SelectObject(dc, old);
    }
    ::EndPaint(m_hWnd, &paint);
}

// ---- Mouse: dragging the parent and the hover guide ----

LRESULT CDlgToolBar::OnNcHitTest(CPoint point)
{
    // Docked, the whole bar is client area and clicks arrive in OnLButtonDown. Floating as a row,
    // the bar acts as a caption except for a 2 pixel edge: in a 100 x 30 window that is x from 2
    // to 97 and y from 2 to 27. Such clicks then go to OnNcLButtonDown.
    if (!m_bFloating) return HTCLIENT;
    if (m_bVertical) return Default();
    CRect window;
    GetWindowRect(&window);
    window.DeflateRect(2, 2);
    return window.PtInRect(point) ? HTCAPTION : Default();
}

void CDlgToolBar::OnNcLButtonDown(UINT, CPoint point)
{
    // Passing the press on as a caption click makes the parent start its own move loop, so the
    // parent is dragged and not the bar within it. The point is already in screen coordinates
    // here.
    if (const HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CDlgToolBar::OnLButtonDown(UINT, CPoint point)
{
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    // The move loop starts from a screen point; the click's is in client coordinates.
    ClientToScreen(&point);
    ::PostMessageW(parent, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CDlgToolBar::OnMouseMove(UINT, CPoint)
{
    // Tracking is requested once per visit of the mouse, and only leaving arms it again. The guide
    // therefore appears at most once until the mouse has left, however much it moves.
    if (!m_bHoverArmed) return;
    TRACKMOUSEEVENT track {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = HoverDelayMs;
    ::TrackMouseEvent(&track);
    m_bHoverArmed = false;
}

LRESULT CDlgToolBar::OnMouseLeave(WPARAM, LPARAM)
{
    m_bHoverArmed = true;
    return 0;
}

LRESULT CDlgToolBar::OnMouseHover(WPARAM, LPARAM)
{
    Execute(L"ShowUserGuid", { { L"Name", L"Tool_Replace" }, { L"Type", L"NoAnchor" } });
    return 0;
}

// The base version isn't called, so this dialog doesn't itself turn Enter and Escape into OK and
// Cancel here. FALSE lets the message go on to its window; the tips merely get to see it first.
BOOL CDlgToolBar::PreTranslateMessage(MSG* msg)
{
    const bool enterOrEscape = msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
    if (!enterOrEscape && m_toolTips.GetSafeHwnd()) m_toolTips.RelayEvent(msg);
    return FALSE;
}

// ---- Commands ----

BOOL CDlgToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // BN_CLICKED is 0, so this lets button clicks through and hands other notifications, such as
    // focus changes, to the base class.
    if (HIWORD(wParam) != BN_CLICKED) return CDialogEx::OnCommand(wParam, lParam);
    if (id >= FirstButtonId && id <= LastButtonId) {
        OnButtonClick(id);
        return TRUE;
    }
    if (id == TradeButtonId) {
        Execute(L"ShowTrade", {});
        return TRUE;
    }
    if (id == ExpandButtonId) {
        POINT cursor {};
        ::GetCursorPos(&cursor);
        m_menus.Open(ToolBarMenus::Kind::Functions, cursor);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgToolBar::OnButtonClick(int ctrlId)
{
    // Comes first because the instructions below act on the active content window, which has to be
    // the one belonging to this toolbar.
    ActivateOwner();
    if (!::GetDlgItem(m_hWnd, ctrlId)) return;
    const HWND clicked = ::GetDlgItem(m_hWnd, ctrlId);
    // A cycle button is finished within this loop: it runs ChangeCycle and returns without
    // reaching the instructions of the screen and fixed records.
    for (const CycleButton& cycle : m_vecCycleButtons) {
        if (cycle.button != clicked) continue;
        Json::Value params(Json::objectValue);
        CycleToParams(params, cycle.cycleType, cycle.count);
        // TextMembers passes on only text, so a value that CycleToParams wrote as a number would
        // not arrive.
        Execute(L"ChangeCycle", TextMembers(params));
        FocusActiveWindow();
        return;
    }
    const auto shown = std::find_if(m_vecScreenButtons.begin(), m_vecScreenButtons.end(),
                                    [&](const ScreenButton& s) { return s.button->GetSafeHwnd() == clicked; });
    if (shown != m_vecScreenButtons.end()) {
        // Copied so that the comparisons below don't depend on an entry of m_vecScreenButtons,
        // which a refresh clears.
        const std::wstring call = shown->call;
        if (call == PopOutCall) return;
        POINT cursor {};
        ::GetCursorPos(&cursor);
        if (call == CycleMenuCall || call == UserCycleMenuCall) {
            m_menus.Open(call == CycleMenuCall ? ToolBarMenus::Kind::Cycles : ToolBarMenus::Kind::UserCycles, cursor);
            // Even when a menu was opened, a fixed record with the same id still runs; only the
            // return of the focus is left out.
            RunFixedButtons(ctrlId);
            return;
        }
        RunInstructionButton(ctrlId);
    }
    // A fixed button that isn't in the screen list comes straight here, and one that is in both
    // runs both instructions.
    RunFixedButtons(ctrlId);
    FocusActiveWindow();
}

void CDlgToolBar::ActivateOwner()
{
    // Screen 0 belongs to the main window, which is simply activated; for the others the page
    // desktop beside this bar is looked for.
    if (m_nScreen == 0) {
        const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
        if (const HWND main = frame ? frame->GetMainWnd() : HWND(); ::IsWindow(main)) ::SetActiveWindow(main);
        return;
    }
    // A screen's page desktop is a child of the screen window that holds this toolbar.
    const HWND screen = ::GetParent(m_hWnd);
    for (HWND child = screen ? ::GetWindow(screen, GW_CHILD) : HWND(); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Only windows that already have a lasting MFC object can be a CDlgDesktop; for others the
        // lookup gives null, the cast keeps it null and the search goes on.
        if (auto* desktop = dynamic_cast<CDlgDesktop*>(CWnd::FromHandlePermanent(child))) {
            desktop->SetFocusContentWindow();
            return;
        }
    }
}

void CDlgToolBar::RunInstructionButton(int ctrlId)
{
    const Json::Value record = ToolbarCfg::Instance().FindByCtrlID(ctrlId);
    std::wstring instruction = JsonGetWString(record, L"Call", L"");
    const Handle<ContentWindowI> active = ActiveWindow();
    // "Call" is the default, replaced when the record has "ToWnd" and names the active window's
    // type. If Wnd1Name is "VekoKLine" and such a window is active, Wnd1Instruct is run. The
    // search doesn't stop at a match, so the last one counts, and a match without an instruction
    // leaves an empty name that runs nothing.
    if (!JsonGetWString(record, L"ToWnd", L"").empty() && active) {
        const std::wstring type = active->GetType();
        const int count = WindowInstructionCount(record);
        for (int i = 0; i < count; ++i) {
            const std::wstring prefix = L"Wnd" + std::to_wstring(i);
            if (JsonGetWString(record, prefix + L"Name", L"") == type)
                instruction = JsonGetWString(record, prefix + L"Instruct", L"");
        }
    }
    InstructParams params = TextMembers(record.get(L"Param", Json::Value()));
    // Set after the record's own parameters, so it replaces any "Source" among them.
    params[L"Source"] = L"VekoTool";
    Execute(instruction, params);
}

void CDlgToolBar::RunFixedButtons(int ctrlId)
{
    InstructParams params;
    if (wrapperWindow) params[L"CWType"] = wrapperWindow->GetType();
    // Every fixed record with this id is run, not just the first; an id without one does nothing,
    // so callers needn't check.
    for (const Json::Value& record : ToolbarCfg::Instance().GetFixButton())
        if (JsonGetInt(record, L"CtrlID", 0) == ctrlId) Execute(JsonGetWString(record, L"Call", L""), params);
}

// Members that aren't text are dropped without notice: {"a": "1", "b": 2} gives only a. Anything
// but an object gives an empty set.
InstructParams CDlgToolBar::TextMembers(const Json::Value& object)
{
    InstructParams params;
    if (!object.isObject()) return params;
    for (auto member = object.begin(); member != object.end(); ++member)
        if (member->isString()) params[member.name()] = member->asString();
    return params;
}

// An empty name or a missing service does nothing, which lets callers pass a record's text without
// checking it.
void CDlgToolBar::RunInstruction(const std::wstring& name, const InstructParams& params)
{
    if (name.empty()) return;
    if (const auto instructions = DlgToolBarInstructions()) instructions->Execute(name, params, {});
}

// Takes the keyboard back from the clicked button to the content window; without a valid active
// window the focus stays where it is.
void CDlgToolBar::FocusActiveWindow()
{
    const Handle<ContentWindowI> active = ActiveWindow();
    if (const HWND window = active ? active->GetHandle() : HWND(); ::IsWindow(window)) ::SetFocus(window);
}

// ---- Highlight, refresh and the receiver ----

CSkinButton* CDlgToolBar::CycleButtonOf(const Handle<ContentWindowI>& window) const
{
    // A window that doesn't offer Do2I can't be asked for its cycle, so no button is highlighted
    // for it.
    const auto commands = Handle<Veko::Interface::Do2I>::DynamicCast(window);
    if (!commands) return nullptr;
    Json::Value ask(Json::objectValue);
    ask[L"Function"] = L"GetCurrentCycle";
    const Json::Value answer = commands->Do(ask);
    if (!answer.isObject()) return nullptr;
    const auto [code, count] = CycleOfName(JsonGetWString(answer, L"CurrentCycle", L""), IntervalOf(answer));
    if (count == 0) return nullptr;
    // For KLine_15Min the pair is {143, 15}, so the button with code 143 and count 15 is sought.
    // If that button isn't on this screen the answer is null, and nothing else is selected in its
    // place.
    for (const CycleButton& cycle : m_vecCycleButtons) {
        if (cycle.cycleType != code || cycle.count != count) continue;
        if (!IsScreenButton(cycle.button)) return nullptr;
        return dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(cycle.button));
    }
    return nullptr;
}

LRESULT CDlgToolBar::OnHighlight(WPARAM wParam, LPARAM)
{
    // OnVekoNotify puts the number of the original notification into wParam.
    if (wParam != MsgActiveWindowChanged && wParam != MsgChartCycleChanged) return 0;
    // All selections are cleared before the active window is looked up, so none remains when there
    // is no such window.
    for (const ScreenButton& shown : m_vecScreenButtons)
        if (shown.button->IsSelected()) shown.button->SetSelect(FALSE);
    const Handle<ContentWindowI> active = ActiveWindow();
    if (!active) return 0;
    const std::wstring type = active->GetType();
    // The first type seen is only remembered, and a change within the same type leaves the layout
    // alone.
    if (m_strLastActiveType.empty()) {
        m_strLastActiveType = type;
    } else if (m_strLastActiveType != type) {
        for (const ScreenButton& shown : m_vecScreenButtons) shown.button->ShowWindow(SW_HIDE);
        CRect client;
        GetClientRect(&client);
        // Sending WM_SIZE with the present size runs Layout again through OnSize, which shows the
        // buttons hidden above once more.
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
        m_strLastActiveType = type;
    }
    CSkinButton* highlight = nullptr;
    const auto typed = m_mapTypeButtons.find(type);
    // A button tied to the window's type takes precedence; the chart is asked for its cycle only
    // when this screen has no such button.
    if (typed != m_mapTypeButtons.end() && IsScreenButton(typed->second)) {
        highlight = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(typed->second));
    } else if (type == L"VekoKLine" || type == L"KLineChart") {
        highlight = CycleButtonOf(active);
    }
    const auto cycleMenu = std::find_if(m_vecScreenButtons.begin(), m_vecScreenButtons.end(),
                                        [](const ScreenButton& s) { return s.call == CycleMenuCall; });
    // The cycle menu button is redrawn for each active window, whether or not a button is
    // selected.
    if (cycleMenu != m_vecScreenButtons.end()) cycleMenu->button->Invalidate();
    if (highlight) highlight->SetSelect(TRUE);
    return 0;
}

LRESULT CDlgToolBar::OnRefreshMsg(WPARAM, LPARAM)
{
    Refresh(true);
    return 0;
}

LRESULT CDlgToolBar::OnFloating(WPARAM wParam, LPARAM)
{
    // The flag also decides in OnNcHitTest whether the bar can be grasped like a caption.
    m_bFloating = wParam != 0;
    Layout();
    return 0;
}

LRESULT CDlgToolBar::OnThemeRefresh(WPARAM, LPARAM)
{
    // The same steps as Refresh but without CreateButtons, since a theme changes the look and not
    // the set of buttons. The background brush is fetched at each paint, so the redraw that Layout
    // asks for picks up the new colour.
    BuildScreenButtons();
    ApplyImages();
    SetButtonAreas();
    Layout();
    // The configuration lets the previous theme's pictures go; a button the new theme has no
    // picture for keeps showing its old one, which this toolbar still holds.
    ToolbarCfg::Instance().DeleteRetiredImages();
    return 0;
}

LRESULT CDlgToolBar::OnCycleManager(WPARAM, LPARAM)
{
    CDlgCycleMgr manager(this);
    // DoModal returns only when the dialog is closed, so the manager can live on the stack.
    manager.DoModal();
    return 0;
}

LRESULT CDlgToolBar::OnSelfCycle(WPARAM, LPARAM)
{
    Execute(L"SelfCycle", {});
    return 0;
}

void CDlgToolBar::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // Held while posting, so OnDestroy can't clear the handle between the test and the post.
    // Posting doesn't wait for the window's thread, so the two can't block each other.
    std::lock_guard lock(m_windowLock);
    if (!m_window) return;
    // Only the number is passed on; OnHighlight asks for the active window itself and so uses the
    // state at the time it runs.
    if (msgId == MsgActiveWindowChanged || msgId == MsgChartCycleChanged) {
        ::PostMessageW(m_window, HighlightMsg, msgId, 0);
        return;
    }
    if (msgId != MsgToolFunctionsChanged) return;
    const Json::Value sender = payload.isObject() ? payload.get(L"HWND", Json::Value()) : Json::Value();
    // A change that names this window as its sender is left out, so the toolbar doesn't refresh on
    // its own notice. A payload without an integer "HWND" counts as coming from elsewhere and does
    // refresh.
    const bool own = sender.isInt64() && sender.asInt64() == static_cast<long long>(m_window.value);
    if (!own) ::PostMessageW(m_window, RefreshMsg, 0, 0);
}
