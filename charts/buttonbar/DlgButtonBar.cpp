/*
 * Shows a strip of text buttons at the top of a dialog and turns clicks into instructions or calls
 * to the bar's owner. Creation builds and measures the buttons, sizing gives them their
 * rectangles, and painting, hovering and clicking all work from those. The owner decides which
 * buttons and layouts there are, so it has to be set before the window is created. On release, a
 * drop-down button opens a menu whose choice goes to the owner, while another button runs the JSON
 * action stored in it.
 */
#include "charts/buttonbar/DlgButtonBar.h"

#include <algorithm>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartTables.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxmsg.h"
#include "platform/format.h"
#include "platform/windlg.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/reader.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"

namespace zrgraph {

namespace {

const platform::DialogTemplate* ButtonBarTemplate()
{
    // Made at the first call and never freed: the constructor and Create hand out the same
    // pointer, and the dialogs may go on using it.
    static const platform::DialogTemplate* const made = [] {
        // Child, clip children, set font, fixed-system font.
        auto* t = new platform::DialogTemplate(ButtonBarTemplateId, 313, 188, 0x42000048);
        t->Font(L"宋体", 11);
        return t;
    }();
    return made;
}

// The text is read back by RunAction, which looks for the name under "Instruction" or "Action"
// according to optType, so member has to match optType. For CallBlockMenu the members are optType
// "Action" and Action "CallBlockMenu".
std::wstring ButtonBarAction(const wchar_t* optType, const wchar_t* member, const wchar_t* name, bool withParam)
{
    Json::Value action(Json::objectValue);
    action[L"optType"] = optType;
    action[member] = name;
    if (withParam) action[L"param"] = Json::Value(Json::objectValue);
    return action.toFastString();
}

// Drop-down buttons are made without an action, since OnLButtonUp opens their menu and does not
// get to RunAction.
BarButton ButtonBarMake(const wchar_t* text, bool dropDown, std::wstring action = {})
{
    BarButton button;
    button.text = text;
    if (dropDown) button.flags |= BarButton::DropDown;
    button.action = std::move(action);
    return button;
}

CUIPropertyMgr* ButtonBarUI() { return GetUIPropertyMgr(); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgButtonBar, CDialogEx)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(ButtonBarShowBlockMenuMsg, OnShowBlockMenu)
    ON_MESSAGE(ButtonBarBlockChosenMsg, OnBlockItemChosen)
END_MESSAGE_MAP()

CDlgButtonBar::CDlgButtonBar() : CDialogEx(ButtonBarTemplateId, nullptr)
{
    m_lpDialogTemplate = ButtonBarTemplate();
}

CDlgButtonBar::~CDlgButtonBar()
{
    // Done here because, once this destructor has finished, a virtual call from the base no longer
    // reaches the DestroyWindow below, and the menu windows would be passed over.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgButtonBar::Create(CWnd* parent) { return CDialog::CreateIndirect(ButtonBarTemplate(), parent); }

// The menus go first, as their callbacks hold a pointer to this bar. A menu that was never opened
// may have no window, hence the tests.
BOOL CDlgButtonBar::DestroyWindow()
{
    if (m_commandMenu.GetSafeHwnd()) m_commandMenu.DestroyWindow();
    if (m_blockMenu.GetSafeHwnd()) m_blockMenu.DestroyWindow();
    return CDialogEx::DestroyWindow();
}

int CDlgButtonBar::OnCreate(LPCREATESTRUCT)
{
    // Measured on the window's device context as it comes, without the theme font.
    HDC dc = ::GetDC(m_hWnd);
    // The layouts have to be in the owner's list before RefreshButtons runs, which takes the
    // layout button's caption from it. A bar of kind 1 does not offer the last one.
    if (m_owner) {
        std::vector<ViewLayoutEntry>& layouts = m_owner->GetViewLayouts();
        layouts.push_back({ L" 4图", 514 });
        layouts.push_back({ L" 6图", 770 });
        layouts.push_back({ L" 9图", 771 });
        if (m_owner->GetBarKind() != 1) layouts.push_back({ L"12图", 1027 });
    }
    BuildButtons();
    const int margin = ButtonBarUI()->metrics.buttonGap;
    // The total starts with one margin and each button adds its text and another. With a margin of
    // 8, texts of 24 and 36 pixels make buttons of 32 and 44 and a total of 84. OnSize places the
    // group by this total.
    m_buttonsWidth = margin;
    for (BarButton& button : m_buttons) {
        SIZE size {};
        ::GetTextExtentPoint32W(dc, button.text.c_str(), static_cast<int>(button.text.size()), &size);
        button.width = size.cx + margin;
        m_buttonsWidth += button.width;
    }
    // Comes after the measuring, so the widths belong to the captions from BuildButtons; captions
    // set from here on are centred in those widths.
    RefreshButtons();
    ::ReleaseDC(m_hWnd, dc);
    return 0;
}

// The order matters: RefreshButtons addresses the buttons by position. The layout button is number
// 2 for kind 1 and number 3 otherwise, and the captions that follow the window type are numbers 1
// and 2. A button inserted before them shifts these positions.
void CDlgButtonBar::BuildButtons()
{
    m_buttons.clear();
    const std::wstring indexMenu = ButtonBarAction(L"Action", L"Action", L"CallIndexMenu", false);
    const std::wstring undo = ButtonBarAction(L"Instruction", L"Instruction", L"UndoCW", true);
    if (m_owner && m_owner->GetBarKind() == 1) {
        // OpenDropDown recognises this button by its exact caption, so the two texts must be
        // changed together.
        m_buttons.push_back(ButtonBarMake(L"切换周期", true));
        m_buttons.push_back(ButtonBarMake(L"指标", false, indexMenu));
        m_buttons.push_back(ButtonBarMake(L"   图", true));
        m_buttons.push_back(ButtonBarMake(L"返回", false, undo));
        return;
    }
    m_buttons.push_back(ButtonBarMake(L"板块", false, ButtonBarAction(L"Action", L"Action", L"CallBlockMenu", false)));
    m_buttons.push_back(ButtonBarMake(
        L"分时", false, ButtonBarAction(L"Instruction", L"Instruction", L"CycleMultiKLineTrend", true)));
    m_buttons.push_back(ButtonBarMake(L"指标", false, indexMenu));
    m_buttons.push_back(ButtonBarMake(L"   图", true));
    m_buttons.push_back(ButtonBarMake(L"返回", false, undo));
}

// Uses m_owner untested; RefreshButtons calls it only when there is an owner with a window. If no
// layout has the current code, the old caption stays.
void CDlgButtonBar::SetLayoutButtonText(size_t index)
{
    if (index >= m_buttons.size()) return;
    const std::uint16_t current = m_owner->GetCurrentLayout();
    for (const ViewLayoutEntry& entry : m_owner->GetViewLayouts()) {
        if (entry.code != current) continue;
        std::vector<std::wstring> tokens;
        SplitText(entry.name, L" ", tokens);
        // The first piece of the name becomes the caption, or the whole name when the split gives
        // nothing.
        m_buttons[index].text = tokens.empty() ? entry.name : tokens.front();
        return;
    }
}

void CDlgButtonBar::RefreshButtons()
{
    if (m_owner && m_owner->HasWindow()) {
        if (m_owner->GetBarKind() == 1) {
            SetLayoutButtonText(2);
        } else {
            const std::wstring type = m_owner->GetWindowType();
            // Guards positions 1 and 2. Button 1 names the view to switch to: the trend window
            // offers the K-line and the K-line window the trend, both through the same action.
            // Other window types leave the captions alone.
            if (m_buttons.size() > 2) {
                if (type == L"MultiVekoTrend") {
                    m_buttons[1].text = L"K线";
                    m_buttons[2].text = L"预警";
                } else if (type == L"MultiVekoKLine") {
                    m_buttons[1].text = L"分时";
                    m_buttons[2].text = L"指标";
                }
            }
            SetLayoutButtonText(3);
        }
    }
    InvalidateStrip();
}

// Repaints just the strip's height, so a hover change does not redraw the rest of the dialog.
// Without buttons the full width is taken.
void CDlgButtonBar::InvalidateStrip()
{
    if (!GetSafeHwnd()) return;
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    RECT strip { client.left, client.top, m_buttons.empty() ? client.right : m_buttons.back().rect.right,
                 client.top + ButtonBarUI()->metrics.stripHeight };
    ::InvalidateRect(m_hWnd, &strip, TRUE);
}

void CDlgButtonBar::OnSize(UINT, int, int)
{
    Default();
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    CUIPropertyMgr* ui = ButtonBarUI();
    // Right-aligned; a window narrower than the group starts it at the left edge, so that the
    // buttons that do not fit are the last ones, hidden, rather than the first ones, out of reach.
    int x = std::max<int>(client.left, client.right - m_buttonsWidth - ScaleX(12));
    // Say the client is 500 wide, the total 200 and ScaleX(12) gives 12: the first button starts
    // at 288, and the rest follow without gaps.
    for (BarButton& button : m_buttons) {
        // Only a button that starts beyond the edge is hidden; one that starts inside is shown cut
        // off. In a client 100 wide with buttons of 40, those at 0, 40 and 80 show and the one at
        // 120 does not. As x then stands still, all later ones are hidden too.
        if (x > client.right) {
            button.flags |= BarButton::Hidden;
            continue;
        }
        button.flags &= ~BarButton::Hidden;
        button.rect = { x, client.top, x + button.width, client.top + ui->metrics.stripHeight };
        x += button.width;
    }
}

// Reports the background as erased, because OnPaint fills the whole client area itself; erasing
// here as well would flicker.
BOOL CDlgButtonBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgButtonBar::OnPaint()
{
    PAINTSTRUCT paint {};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    CUIPropertyMgr* ui = ButtonBarUI();
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, ui->brushes.background);
    // Null when the theme has no such font; the device context then keeps its own, and nothing is
    // put back at the end.
    HGDIOBJ oldFont = ui->fonts.commonSmallText.font ? ::SelectObject(dc, ui->fonts.commonSmallText.font) : nullptr;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    // Until the owner has a window, only the background is painted.
    if (m_owner && m_owner->HasWindow()) {
        if (const std::wstring hint = PageHint(); !hint.empty()) {
            ::SetTextColor(dc, ui->colors.text);
            RECT box = client;
            ::DrawTextW(dc, hint.c_str(), static_cast<int>(hint.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
        for (size_t i = 0; i < m_buttons.size(); ++i) {
            const BarButton& button = m_buttons[i];
            if (button.flags & BarButton::Hidden) continue;
            ::SetTextColor(dc, (button.flags & BarButton::Hot) ? ui->colors.textHover : ui->colors.text);
            // Neighbouring frames share one line.
            RECT frame = button.rect;
            // The frame reaches one pixel below the button and, except for the first, one to its
            // left. FrameRect draws inside its rectangle, so a button from 0 to 40 has its right
            // line at 39, where the frame of the next one begins.
            frame.bottom += 1;
            if (i > 0) frame.left -= 1;
            ::FrameRect(dc, &frame, ui->brushes.boundary);
            RECT text = button.rect;
            ::DrawTextW(dc, button.text.c_str(), static_cast<int>(button.text.size()), &text,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        // The dividing line is drawn only while the dialog has a child window.
        if (::GetWindow(m_hWnd, GW_CHILD)) {
            HGDIOBJ oldPen = ::SelectObject(dc, ui->pens.boundary);
            ::MoveToEx(dc, 0, 19, nullptr);
            ::LineTo(dc, client.right, 19);
            ::SelectObject(dc, oldPen);
        }
    }
    if (oldFont) ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    ::EndPaint(m_hWnd, &paint);
}

// Empty when there is no owner window or no page information, and OnPaint then draws no hint. The
// page index counts from 0 and is shown from 1: index 0 of 5 reads as page 1 of 5. Kind 1 gets a
// fixed text without numbers.
std::wstring CDlgButtonBar::PageHint() const
{
    if (!m_owner || !m_owner->HasWindow()) return {};
    const std::optional<ButtonBarPages> pages = m_owner->GetPageInfo();
    if (!pages) return {};
    if (m_owner->GetBarKind() == 1) return L" 周期同列 Home 首页、End 末页、PageUp 上翻、PageDown 下翻 ";
    return platform::FormatW(L" 品种同列 Home 首页、End 末页、PageUp 上翻、PageDown 下翻 第%d页/共%d页", pages->index + 1,
                             pages->count);
}

void CDlgButtonBar::OnMouseMove(UINT, CPoint point)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    bool changed = false;
    for (BarButton& button : m_buttons) {
        const bool hot = ::PtInRect(&button.rect, point) != FALSE;
        // Compared with the old flag before that is overwritten, so the strip is redrawn only when
        // the pointer enters or leaves a button, not at every move.
        if (hot != ((button.flags & BarButton::Hot) != 0)) changed = true;
        if (hot)
            button.flags |= BarButton::Hot;
        else
            button.flags &= ~BarButton::Hot;
    }
    if (changed) InvalidateStrip();
    Default();
}

// A press is only reported to the parent; the button does its work on release.
void CDlgButtonBar::OnLButtonDown(UINT, CPoint)
{
    ::PostMessageW(::GetParent(m_hWnd), ButtonBarPressedMsg, 0, 0);
}

void CDlgButtonBar::OnLButtonUp(UINT, CPoint point)
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const BarButton& button = m_buttons[i];
        // PtInRect leaves out the right and bottom edges, so a point on the border of two
        // neighbours belongs to the right-hand one, and at most one of them is hit.
        if (!::PtInRect(&button.rect, point)) continue;
        if (button.flags & BarButton::DropDown) {
            OpenDropDown(button);
            break;
        }
        if (button.flags & BarButton::Hidden) continue;
        // After a false result the handler returns at once, without the repaint below, because the
        // owner behind this bar may have changed.
        if (!RunAction(button)) return;
    }
    InvalidateStrip();
}

// The ids tell DropDownMenuChosen what was picked: cycles count from 1001 and layouts from 1,
// which keeps the two ranges apart up to 1,000 layouts. Id 0 is left unused.
void CDlgButtonBar::OpenDropDown(const BarButton& button)
{
    RegisterMenuWndClass();
    m_commandMenu.SetCallbacks(&CDlgButtonBar::MenuCloseOnClick,
                               [this](int id, int, HWND) { DropDownMenuChosen(id, this); }, [](int, int, int, bool*) {});
    const int itemHeight = ButtonBarUI()->metrics.buttonWidth;
    if (button.text == L"切换周期") {
        for (size_t i = 0; i < CycleMenuTableSize; ++i)
            m_commandMenu.AppendItem(0, CycleMenuTable[i].name, static_cast<int>(1001 + i), 0, false, 0, itemHeight, 0,
                                     0, 0, nullptr, nullptr);
    } else if (m_owner) {
        const std::uint16_t current = m_owner->GetCurrentLayout();
        const std::vector<ViewLayoutEntry>& layouts = m_owner->GetViewLayouts();
        for (size_t i = 0; i < layouts.size(); ++i)
            m_commandMenu.AppendItem(0, layouts[i].name.c_str(), static_cast<int>(i + 1), 0, false, 0, itemHeight, 0,
                                     layouts[i].code == current ? 1 : 0, 0, nullptr, nullptr);
    }
    m_commandMenu.SetStyle(0);
    // The button's lower left corner, turned into screen coordinates for the popup, so that the
    // menu hangs directly under its button.
    POINT corner { button.rect.left, button.rect.bottom };
    ::ClientToScreen(m_hWnd, &corner);
    m_commandMenu.TrackPopup(m_hWnd, corner.x, corner.y);
}

// Serves both menus: each click closes the menu, whatever was hit.
void CDlgButtonBar::MenuCloseOnClick(int, int, bool* close) { *close = true; }

// Undoes the numbering of OpenDropDown: id 1003 is entry 2 of the cycle table, and id 2 is the
// layout at index 1. An id outside both ranges changes nothing, but the focus still goes back to
// the owner's window.
void CDlgButtonBar::DropDownMenuChosen(int id, CDlgButtonBar* bar)
{
    ButtonBarOwner* const owner = bar ? bar->m_owner : nullptr;
    if (!owner) return;
    const int layoutCount = static_cast<int>(owner->GetViewLayouts().size());
    if (id >= 1001 && id < 1001 + static_cast<int>(CycleMenuTableSize)) {
        Json::Value input(Json::objectValue);
        input[L"Function"] = L"ChangeCycle2";
        input[L"Cycle"] = CycleMenuTable[id - 1001].cycle;
        owner->Do(input);
    } else if (id >= 1 && id <= layoutCount) {
        Json::Value input(Json::objectValue);
        input[L"Function"] = L"ChangeViewLayout";
        input[L"ViewNumber"] = static_cast<int>(owner->GetViewLayouts()[static_cast<size_t>(id - 1)].code);
        owner->Do(input);
    }
    // The handle is asked for after Do, so the focus goes to the window the owner has once the
    // change is made.
    if (HWND window = owner->GetWindowHandle()) ::SetFocus(window);
}

// Returns false only for UndoCW, as a sign that the caller should stop; an action with an unknown
// optType does nothing and returns true.
bool CDlgButtonBar::RunAction(const BarButton& button)
{
    Json::Value action;
    Json::Reader().parse(button.action, action);
    const std::wstring optType = JsonGetWString(action, L"optType", L"");
    if (optType == L"Instruction") {
        const std::wstring name = JsonGetWString(action, L"Instruction", L"");
        std::map<std::wstring, std::wstring> params;
        JsonObjectToStringMap(JsonGetValue(action, L"param", Json::Value()), params);
        if (auto instructs = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructs->Execute(name, params, {});
        // Taking back the content window may have replaced the bar's owner.
        if (name == L"UndoCW") return false;
    } else if (optType == L"Action" && m_owner) {
        // The parameters serve as the call's input, with the function name added. Without "param"
        // the value is null, and the assignment on the next line makes it an object.
        Json::Value input = JsonGetValue(action, L"param", Json::Value());
        input[L"Function"] = JsonGetWString(action, L"Action", L"");
        m_owner->Do(input);
    }
    return true;
}

}  // namespace zrgraph
