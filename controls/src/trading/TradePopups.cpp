/*
 * Runs four small trade pop-ups, two lists and two button pads, that put a chosen text into an
 * edit of another window. They are created from in-memory templates, and their OnInitDialog starts
 * a timer that hides the pop-up once the cursor has left both it and that edit. A choice also
 * hides the window instead of destroying it, so the same window can be shown again, and the timer
 * runs on until OnDestroy. The lists tell the edit which index was chosen, while the pads report
 * clicks on their link labels to a separate notify window. The free functions below hold the
 * behaviour the four dialogs share.
 */
#include "controls/TradePopups.h"

#include <algorithm>
#include <cmath>

#include "common/ControlWindow.h"
#include "platform/afx/afxgdi.h"
#include "platform/wingdi.h"
#include "platform/winuser_dc.h"
#include "controls/NumberFieldMessages.h"
#include "inputs/SpinEditLayout.h"
#include "sdk/ui/FixedMessages.h"
#include "sdk/util/DpiScale.h"
#include "trading/TradeDialogTemplates.h"

namespace {

// A timer id is local to its window, so the four dialogs can share this one. Their OnTimer
// handlers ignore the id they are given.
constexpr UINT_PTR HideTimerId = 1001;
// The cursor is polled at this rate, so a pop-up may stay for up to about a second after the
// cursor has left.
constexpr UINT HideTimerMs = 1000;
constexpr int LeastListWidth = 120;
constexpr int ListWidthPadding = 6;

// Replaces the usual lookup in the module's resources. An identifier without a built-in template
// gives FALSE and no window, just as a failed creation does.
BOOL CreateFromBuiltIn(CDialog& dialog, UINT templateId, CWnd* parent)
{
    const platform::DialogTemplate* t = zrctrls::TradeDialogTemplate(templateId);
    return t ? dialog.CreateIndirect(t, parent) : FALSE;
}

void FillListBox(HWND list, const std::vector<std::wstring>& texts)
{
    // Callers may come here before the dialog has its controls. The reset that follows makes a
    // refill replace the old items instead of adding to them.
    if (!list) return;
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& text : texts) ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The widest text in the list's font, at least the least width, plus the padding.
int ListWidth(HWND list, const std::vector<std::wstring>& texts)
{
    int widest = 0;
    if (list) {
        HDC dc = ::GetDC(list);
        // A null answer means the list draws in the system font, which a DC from GetDC already
        // holds, so then nothing is selected or restored.
        const HFONT font(static_cast<std::uint32_t>(::SendMessageW(list, WM_GETFONT, 0, 0)));
        HGDIOBJ old;
        if (font) old = ::SelectObject(dc, font);
        for (const std::wstring& text : texts) {
            SIZE size {};
            ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
        if (font) ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
    }
    // The padding is added after the minimum: texts up to 90 wide give 120 + 6 = 126, texts up to
    // 150 wide give 156. Without a list the result is also 126.
    return std::max(widest, LeastListWidth) + ListWidthPadding;
}

// Sets the outer width and keeps the present height and position. The resulting WM_SIZE makes the
// dialog stretch its list to the new client area.
void SetWindowWidth(HWND hwnd, int width)
{
    RECT r;
    ::GetWindowRect(hwnd, &r);
    ::SetWindowPos(hwnd, HWND(), 0, 0, width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillClient(CWnd& dialog, UINT childId)
{
    CWnd* child = dialog.GetDlgItem(static_cast<int>(childId));
    // WM_SIZE can arrive while the dialog is being created, before the child exists.
    if (!child) return;
    RECT r;
    dialog.GetClientRect(&r);
    child->MoveWindow(&r);
}

// Hides the pop-up when the cursor is over neither it nor the other window.
void HideUnlessCursorOver(HWND popup, CWnd* other)
{
    // The timer goes on ticking while the pop-up is hidden, so a hidden one leaves here at once.
    if (!::IsWindowVisible(popup)) return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    RECT r;
    ::GetWindowRect(popup, &r);
    // The cursor and the window rectangles are both in screen coordinates, so they compare without
    // conversion.
    if (::PtInRect(&r, cursor)) return;
    // The owner edit counts as part of the pop-up, so the user can move back to it without closing
    // the list. The gap between the two closes it if a tick falls while the cursor is there.
    if (HWND o = SafeHwnd(other)) {
        ::GetWindowRect(o, &r);
        if (::PtInRect(&r, cursor)) return;
    }
    ::ShowWindow(popup, SW_HIDE);
}

// The chosen item's text goes into the owner edit, which is told the index; the list hides.
void ChooseFromList(CDialog& dialog, UINT listId, CWnd* owner, UINT message, CString& lastChosen)
{
    HWND list = SafeHwnd(dialog.GetDlgItem(static_cast<int>(listId)));
    // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected; the test for index >= 0
    // covers that and a null list.
    const int index = list ? static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)) : LB_ERR;
    if (index >= 0 && SafeHwnd(owner)) {
        // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence the extra
        // character. A text of 4 characters gets a buffer of 5 and is cut back to 4 below.
        std::wstring text(static_cast<size_t>(::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)) + 1,
                          L'\0');
        const auto n = ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        lastChosen = text.c_str();
        owner->SetWindowText(text.c_str());
        // SendMessage returns after the owner has handled it, so both the edit's text and
        // lastChosen must be set before this line for the handler to find them.
        owner->SendMessage(message, static_cast<WPARAM>(index), 0);
    }
    dialog.ShowWindow(SW_HIDE);
}

// A 1-pixel line in RGB(129, 129, 129) two pixels below each shown label, from its left edge
// to its right edge less 2.
void UnderlineLabels(CDialog& dialog, std::initializer_list<UINT> labelIds)
{
    // CPaintDC calls BeginPaint, so this function may run only while WM_PAINT is being handled,
    // and once for that message.
    CPaintDC dc(&dialog);
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(129, 129, 129));
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), pen);
    for (const UINT id : labelIds) {
        CWnd* label = dialog.GetDlgItem(static_cast<int>(id));
        if (!label || !label->IsWindowVisible()) continue;
        RECT r;
        label->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        ::MoveToEx(dc.GetSafeHdc(), r.left, r.bottom + 2, nullptr);
        ::LineTo(dc.GetSafeHdc(), r.right - 2, r.bottom + 2);
    }
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(pen);
}

}  // namespace

// ---- CPriceDlg2 ----

BEGIN_MESSAGE_MAP(CPriceDlg2, CUnifyFontDlg2)
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_LBN_SELCHANGE(CPriceDlg2::ListId, OnSelChange)
END_MESSAGE_MAP()

CPriceDlg2::CPriceDlg2(CWnd* parent) : CUnifyFontDlg2(TemplateId, parent) {}

BOOL CPriceDlg2::Create(UINT templateId, CWnd* parent) { return CreateFromBuiltIn(*this, templateId, parent); }

BOOL CPriceDlg2::OnInitDialog()
{
    CUnifyFontDlg2::OnInitDialog();
    FillListBox(SafeHwnd(GetDlgItem(ListId)), m_vecPrice);
    m_nTimerId = SetTimer(HideTimerId, HideTimerMs);
    const double scale = GetDpiScaleX();
    // A starting size of 115 by 100 at scale 1; at 1.5 it is 173 by 150, as 172.5 rounds up.
    // SetPriceList later replaces the width and keeps this height.
    SetWindowPos(nullptr, 0, 0, static_cast<int>(std::lround(115 * scale)), static_cast<int>(std::lround(100 * scale)),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CPriceDlg2::SetPriceList(const std::vector<std::wstring>& texts)
{
    // Texts given before the window exists are dropped here, whereas CDlgPrice::SetStrings keeps
    // them for its OnInitDialog.
    if (!m_hWnd) return;
    m_vecPrice = texts;
    HWND list = SafeHwnd(GetDlgItem(ListId));
    FillListBox(list, m_vecPrice);
    m_nWidth = ListWidth(list, m_vecPrice);
    SetWindowWidth(m_hWnd, m_nWidth);
}

int CPriceDlg2::FindPrice(const std::wstring& text) const { return zrctrls::IndexOf(m_vecPrice, text); }

void CPriceDlg2::OnSize(UINT, int, int) { FillClient(*this, ListId); }

void CPriceDlg2::OnTimer(UINT_PTR) { HideUnlessCursorOver(m_hWnd, m_pOwnerEdit); }

void CPriceDlg2::OnDestroy()
{
    // SetTimer gives zero when it fails, so zero means there is no timer to stop.
    if (m_nTimerId) KillTimer(m_nTimerId);
    Default();
}

void CPriceDlg2::OnSelChange() { ChooseFromList(*this, ListId, m_pOwnerEdit, PriceKindChosenMsg2, m_strLastChosen); }

// ---- CDlgPrice ----

BEGIN_MESSAGE_MAP(CDlgPrice, CDialogEx)
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_LBN_SELCHANGE(CDlgPrice::ListId, OnSelChange)
END_MESSAGE_MAP()

CDlgPrice::CDlgPrice(CWnd* parent) : CDialogEx(TemplateId, parent) {}

BOOL CDlgPrice::Create(UINT templateId, CWnd* parent) { return CreateFromBuiltIn(*this, templateId, parent); }

BOOL CDlgPrice::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    FillList();
    m_nTimerId = SetTimer(HideTimerId, HideTimerMs);
    return TRUE;
}

void CDlgPrice::FillList()
{
    // Without a window the list is null: nothing is filled, and m_nWidth becomes the minimum of
    // 126 until OnInitDialog calls this again. The width is only recorded here; the window is not
    // resized as in CPriceDlg2.
    HWND list = m_hWnd ? SafeHwnd(GetDlgItem(ListId)) : HWND();
    FillListBox(list, m_vecPrice);
    m_nWidth = ListWidth(list, m_vecPrice);
}

void CDlgPrice::SetStrings(const std::vector<std::wstring>& texts)
{
    m_vecPrice = texts;
    FillList();
}

int CDlgPrice::FindPrice(const std::wstring& text) const { return zrctrls::IndexOf(m_vecPrice, text); }

void CDlgPrice::OnSize(UINT, int, int) { FillClient(*this, ListId); }

void CDlgPrice::OnTimer(UINT_PTR) { HideUnlessCursorOver(m_hWnd, m_pOwnerEdit); }

void CDlgPrice::OnDestroy()
{
    if (m_nTimerId) KillTimer(m_nTimerId);
    Default();
}

void CDlgPrice::OnSelChange() { ChooseFromList(*this, ListId, m_pOwnerEdit, PriceKindChosenMsg, m_strLastChosen); }

// ---- CDlgProfitLoss ----

BEGIN_MESSAGE_MAP(CDlgProfitLoss, CDialogEx)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgProfitLoss::CDlgProfitLoss(CWnd* parent) : CDialogEx(TemplateId, parent) {}

BOOL CDlgProfitLoss::Create(UINT templateId, CWnd* parent) { return CreateFromBuiltIn(*this, templateId, parent); }

BOOL CDlgProfitLoss::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    ApplyNumTexts();
    const int show = m_bShowLabel ? SW_SHOW : SW_HIDE;
    if (CWnd* link = GetDlgItem(SettingLinkId)) link->ShowWindow(show);
    if (CWnd* link = GetDlgItem(EditLinkId)) link->ShowWindow(show);
    if (!m_bShowLabel) {
        RECT client;
        GetClientRect(&client);
        // Cuts off the 15-pixel strip of the hidden links, so a client height of 100 becomes a
        // window height of 85. Without SWP_NOMOVE the window also goes to 0, 0, so it has to be
        // positioned after creation.
        SetWindowPos(nullptr, 0, 0, client.right, client.bottom - 15, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetMode(m_bTicks);
    m_nTimerId = SetTimer(HideTimerId, HideTimerMs);
    return TRUE;
}

void CDlgProfitLoss::ApplyNumTexts()
{
    // Texts are applied only as a full set of eight, to consecutive control ids from FirstNumId;
    // with another count the buttons keep what they show.
    if (!m_hWnd || m_vecNum.size() != 8) return;
    for (UINT i = 0; i < 8; ++i) SetDlgItemText(static_cast<int>(FirstNumId + i), m_vecNum[i].c_str());
}

// The offset buttons and their edit link work in ticks mode only. The setting link stays enabled
// in both modes.
void CDlgProfitLoss::EnableOffsets(bool enable)
{
    for (UINT i = 0; i < 8; ++i)
        if (CWnd* button = GetDlgItem(static_cast<int>(FirstNumId + i))) button->EnableWindow(enable);
    if (CWnd* link = GetDlgItem(EditLinkId)) link->EnableWindow(enable);
}

void CDlgProfitLoss::SetMode(bool ticks)
{
    m_bTicks = ticks;
    // Before creation only the flag is kept, and OnInitDialog applies it. CheckDlgButton raises no
    // BN_CLICKED, so a mode set from code does not reach OnCommand and posts nothing.
    if (!m_hWnd) return;
    CheckDlgButton(TicksId, ticks ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(PriceId, ticks ? BST_UNCHECKED : BST_CHECKED);
    EnableOffsets(ticks);
}

BOOL CDlgProfitLoss::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id >= FirstNumId && id < FirstNumId + 8 && code == BN_CLICKED) {
        CString text;
        // The button's caption is the value itself, so the target edit receives exactly what the
        // user saw on the button.
        GetDlgItemText(static_cast<int>(id), text);
        if (SafeHwnd(m_pTarget)) m_pTarget->SetWindowText(text.GetString());
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    if ((id == TicksId || id == PriceId) && code == BN_CLICKED) {
        m_bTicks = IsDlgButtonChecked(TicksId) == BST_CHECKED;
        PostMsg10000435(Json::Value(m_bTicks));
        EnableOffsets(m_bTicks);
        return TRUE;
    }
    // A static control sends STN_CLICKED only if it has the SS_NOTIFY style, so the template must
    // give it to these labels.
    if ((id == SettingLinkId || id == EditLinkId) && code == STN_CLICKED) {
        if (m_hNotifyWnd) ::SendMessageW(m_hNotifyWnd, id == SettingLinkId ? ProfitLossSettingMsg : ProfitLossEditMsg, 0, 0);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgProfitLoss::OnTimer(UINT_PTR) { HideUnlessCursorOver(m_hWnd, m_pTarget); }

void CDlgProfitLoss::OnPaint()
{
    if (!m_bShowLabel) {
        // BeginPaint has to run even with nothing to draw; otherwise the window stays invalid and
        // WM_PAINT comes again without end.
        CPaintDC dc(this);
        return;
    }
    UnderlineLabels(*this, { SettingLinkId, EditLinkId });
}

void CDlgProfitLoss::OnDestroy()
{
    if (m_nTimerId) KillTimer(m_nTimerId);
    Default();
}

// ---- CDlgNum ----

BEGIN_MESSAGE_MAP(CDlgNum, CDialogEx)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgNum::CDlgNum(CWnd* parent) : CDialogEx(TemplateId, parent) {}

BOOL CDlgNum::Create(UINT templateId, CWnd* parent) { return CreateFromBuiltIn(*this, templateId, parent); }

BOOL CDlgNum::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    ApplyNumTexts();
    if (CWnd* link = GetDlgItem(SettingLinkId)) link->ShowWindow(m_bShowSetting ? SW_SHOW : SW_HIDE);
    if (!m_bShowSetting) {
        RECT client;
        GetClientRect(&client);
        SetWindowPos(nullptr, 0, 0, client.right, client.bottom - 15, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_nTimerId = SetTimer(HideTimerId, HideTimerMs);
    return TRUE;
}

void CDlgNum::ApplyNumTexts()
{
    // The pad has nine buttons against the stop panel's eight, and again takes only a complete
    // set.
    if (!m_hWnd || m_vecNum.size() != 9) return;
    for (UINT i = 0; i < 9; ++i) SetDlgItemText(static_cast<int>(FirstNumId + i), m_vecNum[i].c_str());
}

BOOL CDlgNum::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id >= FirstNumId && id < FirstNumId + 9 && code == BN_CLICKED) {
        CString text;
        GetDlgItemText(static_cast<int>(id), text);
        if (SafeHwnd(m_pTarget)) m_pTarget->SetWindowText(text.GetString());
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    if (id == SettingLinkId && code == STN_CLICKED) {
        if (m_hNotifyWnd) ::SendMessageW(m_hNotifyWnd, NumPadSettingMsg, 0, 0);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgNum::OnTimer(UINT_PTR) { HideUnlessCursorOver(m_hWnd, m_pTarget); }

void CDlgNum::OnPaint()
{
    if (!m_bShowSetting) {
        CPaintDC dc(this);
        return;
    }
    UnderlineLabels(*this, { SettingLinkId });
}

void CDlgNum::OnDestroy()
{
    if (m_nTimerId) KillTimer(m_nTimerId);
    Default();
}
