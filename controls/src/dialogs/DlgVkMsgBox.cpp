/*
 * A message box with the button sets, icons and default-button bits of the Windows MB_ flags,
 * showing plain text or styled runs. OnInitDialog chooses the buttons, measures the text, sizes
 * and places the box and then lays out the buttons, each step using the result of the one before.
 * A button press, Enter on a focused button or a scripted answer ends in EndWith, which keeps the
 * answer in m_nReturn. A close-all notification may arrive on another thread, so it is posted to
 * the window and handled there.
 */
#include "controls/DlgVkMsgBox.h"

#include <algorithm>

#include "common/SdkNames.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/DialogResources.h"
#include "dialogs/MessageText.h"
#include "platform/winuser_controls.h"
#include "platform/winuser_dc.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/ui/ThemeValues.h"

namespace {

constexpr int TextLeft = 60;
constexpr int TextTop = 20;
constexpr int LineGap = 8;
constexpr int LeastWidth = 180;
constexpr int ExtraWidth = 110;
constexpr int ExtraHeight = 70;
constexpr int ButtonGap = 8;

// A rectangle of `size` shifted into `work`: right when its left edge lies left of it, else left
// when its right edge passes it; likewise down or up.
RECT ShiftedInto(RECT r, const RECT& work)
{
    // With a work area from 0 to 1920, a box from 1800 to 2100 moves left by 180 and ends up at
    // 1620 to 1920. The size is never changed here.
    if (r.left < work.left) ::OffsetRect(&r, work.left - r.left, 0);
    else if (r.right > work.right) ::OffsetRect(&r, work.right - r.right, 0);
    if (r.top < work.top) ::OffsetRect(&r, 0, work.top - r.top);
    else if (r.bottom > work.bottom) ::OffsetRect(&r, 0, work.bottom - r.bottom);
    return r;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgVkMsgBox, CDialogEx)
ON_BN_CLICKED(CDlgVkMsgBox::IdOk, OnBtnOk)
ON_BN_CLICKED(CDlgVkMsgBox::IdCancel, OnBtnCancel)
ON_BN_CLICKED(CDlgVkMsgBox::IdYes, OnBtnYes)
ON_BN_CLICKED(CDlgVkMsgBox::IdNo, OnBtnNo)
ON_BN_CLICKED(CDlgVkMsgBox::IdAbort, OnBtnAbort)
ON_BN_CLICKED(CDlgVkMsgBox::IdRetry, OnBtnRetry)
ON_BN_CLICKED(CDlgVkMsgBox::IdIgnore, OnBtnIgnore)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_MESSAGE(CDlgVkMsgBox::CloseRequestMsg, OnVekoMsg)
ON_MESSAGE(CDlgVkMsgBox::ScriptedAnswerMsg, OnScriptedAnswer)
END_MESSAGE_MAP()

CDlgVkMsgBox::CDlgVkMsgBox(CWnd* parent, const Json::Value& runs, const CString& caption, UINT type)
    : CDialogEx(TemplateId, parent), m_runs(runs), m_caption(caption.GetString()), m_nForm(2), m_nType(type),
      m_pParent(parent)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgVkMsgBox::CDlgVkMsgBox(CWnd* parent, const CString& text, const CString& caption, COLORREF color, UINT type)
    : CDialogEx(TemplateId, parent), m_strText(text), m_caption(caption.GetString()), m_nType(type),
      m_clrText(color), m_pParent(parent)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

// A delivery still running on a worker is waited for before the members it reads go.
CDlgVkMsgBox::~CDlgVkMsgBox() { DetachHandler(); }

// Read by MoveDialog during OnInitDialog, so it has to be set before the dialog is created to have
// an effect.
void CDlgVkMsgBox::SetPos(POINT point) { m_ptPos = point; }

void CDlgVkMsgBox::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdOk, m_btnOk);
    DDX_Control(dx, IdCancel, m_btnCancel);
    DDX_Control(dx, IdYes, m_btnYes);
    DDX_Control(dx, IdNo, m_btnNo);
    DDX_Control(dx, IdAbort, m_btnAbort);
    DDX_Control(dx, IdRetry, m_btnRetry);
    DDX_Control(dx, IdIgnore, m_btnIgnore);
}

BOOL CDlgVkMsgBox::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (m_msgHandler) {
        // Known to the worker before the first delivery can come.
        m_notifyWindow = m_hWnd.value;
        m_msgHandler->AddMsg(CloseAllNotification);
    }
    for (CVKColorButton* button : { &m_btnOk, &m_btnCancel, &m_btnYes, &m_btnNo, &m_btnAbort, &m_btnRetry, &m_btnIgnore }) {
        button->SetFocusBorderColor(FocusBorder);
        VKUI_UpdateCommonBtnFixColor(button);
    }
    // Buttons are shown before anything is measured or moved; the text size then drives both the
    // box size and the row in which the buttons stand.
    ShowButtonAndIcon();
    SetWindowText(m_caption.c_str());
    SIZE size {};
    getMaxWidthAndTotalHeight(size);
    MoveDialog(size);
    MoveButtons(size);
    // Posted, so the answer is taken after initialisation has finished. Zero means that no
    // scripted answer was given.
    if (m_nScripted) PostMessage(ScriptedAnswerMsg, 0, 0);
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus off the button chosen in ShowButtonAndIcon.
    return FALSE;
}

std::vector<CVKColorButton*> CDlgVkMsgBox::Buttons()
{
    // The low four bits name the button set. Type 0x124 gives 4 here, so Yes and No; its 0x20
    // selects the question icon, and its 0x100 makes the second button, No, the default. The order
    // of each list is both the order on screen from left to right and the order in which default
    // buttons are counted, so it must not be changed for one purpose alone.
    switch (m_nType & 0xF) {
    case 0: return { &m_btnOk };
    case 1: return { &m_btnOk, &m_btnCancel };
    case 2: return { &m_btnAbort, &m_btnRetry, &m_btnIgnore };
    case 3: return { &m_btnYes, &m_btnNo, &m_btnCancel };
    case 4: return { &m_btnYes, &m_btnNo };
    case 5: return { &m_btnRetry, &m_btnCancel };
    default: return {};
    }
}

void CDlgVkMsgBox::ShowButtonAndIcon()
{
    for (CVKColorButton* button : { &m_btnOk, &m_btnCancel, &m_btnYes, &m_btnNo, &m_btnAbort, &m_btnRetry, &m_btnIgnore }) {
        if (!button->GetSafeHwnd()) continue;
        // Disabled as well as hidden: a hidden button that is still enabled can be pressed through
        // its keyboard mnemonic.
        button->EnableWindow(FALSE);
        button->ShowWindow(SW_HIDE);
    }
    const std::vector<CVKColorButton*> shown = Buttons();
    for (CVKColorButton* button : shown) {
        if (!button->GetSafeHwnd()) continue;
        button->ShowWindow(SW_SHOW);
        button->EnableWindow(TRUE);
    }
    // MB_DEFBUTTONn picks the n-th button; without it Abort, Retry, Ignore starts on Retry and
    // the others on their first button. The default button is also what Enter and an
    // unattended run choose, so a question that gates an order can default to No.
    const std::size_t chosen = (m_nType & MB_DEFMASK) >> 8;
    CVKColorButton* focus = chosen > 0 && chosen < shown.size() ? shown[chosen]
                            : (m_nType & 0xF) == 2              ? &m_btnRetry
                            : shown.empty()                     ? nullptr
                                                                : shown.front();
    if (focus && focus->GetSafeHwnd()) {
        focus->SetFocus();
        // The dialog's own default is moved only for an explicit, valid choice, so that Enter
        // agrees with the focus even when no button has it.
        if (m_hWnd && chosen > 0 && chosen < shown.size())
            SendMessage(DM_SETDEFID, static_cast<WPARAM>(focus->GetDlgCtrlID()), 0);
    }
    // Without a button the box keeps the keys itself, so that Escape still closes it.
    else if (m_hWnd && !IsChild(CWnd::FromHandle(::GetFocus()))) SetFocus();

    LPCWSTR icon = IDI_ASTERISK;
    UINT beep = MB_ICONASTERISK;
    // The icon values are not separate bits: 0x30 contains both 0x10 and 0x20, so the whole field
    // is compared.
    switch (m_nType & 0xF0) {
    case 0x10: icon = IDI_HAND; beep = MB_ICONEXCLAMATION; break;
    case 0x20: icon = IDI_QUESTION; beep = MB_ICONEXCLAMATION; break;
    case 0x30: icon = IDI_EXCLAMATION; beep = MB_ICONEXCLAMATION; break;
    default: break;
    }
    // A null module loads one of the system's shared icons, which must not be destroyed by the
    // box.
    m_hIcon = ::LoadIconW(HINSTANCE(), icon);
    ::MessageBeep(beep);
    if (m_hWnd) SendDlgItemMessage(IdIcon, STM_SETICON, static_cast<WPARAM>(m_hIcon.value), 0);
}

HFONT CDlgVkMsgBox::CreateTextFont() const
{
    // Without the theme's font, the system's for an empty description.
    LOGFONTW font {};
    GetThemeFont(font, L"通用文字字体");
    // The scaling helper changes its argument, hence the local copy. Each call creates a new font,
    // which both callers hand to a RunFontScope.
    int height = font.lfHeight;
    font.lfHeight = DpiScaleXInPlace(height);
    return ::CreateFontIndirectW(&font);
}

void CDlgVkMsgBox::getMaxWidthAndTotalHeight(SIZE& size)
{
    // Starts at the text's left and top offsets, so the result includes those margins, and size.cy
    // ends up as the row where the buttons begin. Should no device context be available, the
    // margins alone are returned and MoveDialog falls back on its least width.
    size = SIZE { DpiScaleX(TextLeft), DpiScaleY(TextTop) };
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    const int gap = DpiScaleY(LineGap);
    if (m_nForm == 2) {
        for (const zrctrls::TextRun& run : zrctrls::ReadTextRuns(m_runs, zrctrls::LongLineChars)) {
            zrctrls::RunFontScope font(dc, zrctrls::CreateRunFont(run.size, run.weight, run.face));
            zrctrls::MeasureLines(dc, run.lines, size.cx, size.cy, gap);
            // The same two gaps follow each run in OnPaint. Change one without the other and the
            // text no longer fits the space measured for it.
            size.cy += 2 * gap;
        }
    } else {
        zrctrls::RunFontScope font(dc, CreateTextFont());
        zrctrls::MeasureLines(dc, zrctrls::MessageLines(m_strText.GetString(), zrctrls::LongLineChars), size.cx, size.cy,
                              gap);
        size.cy += 2 * gap;
    }
    ::ReleaseDC(m_hWnd, dc);
}

void CDlgVkMsgBox::MoveDialog(SIZE size)
{
    // Bounded by the work area: a box of 10,000 lines would outgrow what a window can be.
    const SIZE box = zrctrls::FitWorkArea(
        m_hWnd, SIZE { std::max<LONG>(size.cx, DpiScaleX(LeastWidth)) + DpiScaleX(ExtraWidth), size.cy + DpiScaleY(ExtraHeight) });
    RECT r { 0, 0, box.cx, box.cy };
    // The point set by SetPos is the lower left corner of the box: with y at 500 and a box 170
    // high, the top is at 330. A coordinate of -1 means not set.
    if (m_ptPos.x != -1 && m_ptPos.y != -1) {
        ::OffsetRect(&r, m_ptPos.x, m_ptPos.y - box.cy);
        MONITORINFO info {};
        info.cbSize = sizeof info;
        // Uses the monitor nearest to the wanted place, so a box asked for on a second screen is
        // kept on that screen.
        if (::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) r = ShiftedInto(r, info.rcWork);
        MoveWindow(&r);
        return;
    }
    MoveWindow(&r);
    if (m_ptPos.x != -1 || m_ptPos.y != -1) return;
    const auto frame = GetUIFrame();
    const HWND active = frame ? frame->GetActiveFrameWnd() : HWND();
    // Centred on the active frame when there is one that still exists, otherwise on the parent
    // passed to the constructor.
    CenterWindow(active && ::IsWindow(active) ? CWnd::FromHandle(active) : m_pParent);
}

void CDlgVkMsgBox::MoveButtons(SIZE size)
{
    const std::vector<CVKColorButton*> buttons = Buttons();
    if (buttons.empty() || !buttons.front()->GetSafeHwnd()) return;
    RECT client {};
    GetClientRect(&client);
    const int half = (client.right - client.left) / 2;
    RECT first {};
    buttons.front()->GetWindowRect(&first);
    const int width = first.right - first.left, height = first.bottom - first.top;
    // Kept inside the client when the work area bounded the box.
    const int top = std::max(0, std::min<int>(size.cy, client.bottom - height));
    // The row starts from the width of the first button. In a client 400 wide with buttons of 80,
    // one button starts at 160; two start at 120 and 208; three start at 80, 168 and 256, as each
    // step adds the gap of 8.
    int left = half - width / 2;
    if (buttons.size() == 2) left = half - width;
    else if (buttons.size() == 3) left = half - width / 2 - width;
    for (CVKColorButton* button : buttons) {
        RECT r {};
        button->GetWindowRect(&r);
        button->MoveWindow(left, top, r.right - r.left, r.bottom - r.top);
        left += r.right - r.left + ButtonGap;
    }
}

void CDlgVkMsgBox::OnPaint()
{
    CPaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    ::SetBkMode(dc, TRANSPARENT);
    // The same offsets, line length and fonts as in getMaxWidthAndTotalHeight, so each line falls
    // where it was measured.
    const int x = DpiScaleX(TextLeft), gap = DpiScaleY(LineGap);
    int y = DpiScaleY(TextTop);
    if (m_nForm == 2) {
        for (const zrctrls::TextRun& run : zrctrls::ReadTextRuns(m_runs, zrctrls::LongLineChars)) {
            // Runs below the client are skipped, which matters when the work area limited the
            // height of a long message.
            if (y >= client.bottom) break;
            ::SetTextColor(dc, run.color);
            zrctrls::RunFontScope font(dc, zrctrls::CreateRunFont(run.size, run.weight, run.face));
            y = zrctrls::DrawLines(dc, run.lines, x, y, client.bottom, gap) + 2 * gap;
        }
        return;
    }
    ::SetTextColor(dc, m_clrText);
    zrctrls::RunFontScope font(dc, CreateTextFont());
    zrctrls::DrawLines(dc, zrctrls::MessageLines(m_strText.GetString(), zrctrls::LongLineChars), x, y, client.bottom, gap);
}

BOOL CDlgVkMsgBox::PreTranslateMessage(MSG* msg)
{
    // WM_SYSKEYDOWN is included, so Enter with Alt held presses the focused button too. When none
    // of these buttons has the focus, the key goes on to the base class.
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == static_cast<WPARAM>(VK_RETURN)) {
        const HWND focus = ::GetFocus();
        const struct {
            CVKColorButton& button;
            int result;
        } choices[] = { { m_btnOk, IDOK },       { m_btnYes, IDYES },     { m_btnNo, IDNO },        { m_btnAbort, IDABORT },
                        { m_btnRetry, IDRETRY }, { m_btnIgnore, IDIGNORE }, { m_btnCancel, IDCANCEL } };
        for (const auto& choice : choices) {
            if (!focus || focus != choice.button.m_hWnd) continue;
            EndWith(choice.result, choice.result == IDCANCEL);
            // Taken: passed on, the dialog manager would press the default button as well.
            return TRUE;
        }
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgVkMsgBox::EndWith(int value, bool cancel)
{
    // The answer is stored first because the dialog itself ends with just IDOK or IDCANCEL: after
    // No, the dialog's result is IDOK while m_nReturn holds IDNO.
    m_nReturn = value;
    if (cancel) CDialog::OnCancel();
    else CDialog::OnOK();
}

void CDlgVkMsgBox::OnBtnOk() { EndWith(IDOK, false); }
void CDlgVkMsgBox::OnBtnCancel() { EndWith(IDCANCEL, true); }
void CDlgVkMsgBox::OnBtnYes() { EndWith(IDYES, false); }
void CDlgVkMsgBox::OnBtnNo() { EndWith(IDNO, false); }
void CDlgVkMsgBox::OnBtnAbort() { EndWith(IDABORT, false); }
void CDlgVkMsgBox::OnBtnRetry() { EndWith(IDRETRY, false); }
void CDlgVkMsgBox::OnBtnIgnore() { EndWith(IDIGNORE, false); }

void CDlgVkMsgBox::OnClose()
{
    m_nReturn = IDCANCEL;
    Default();
}

void CDlgVkMsgBox::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != CloseAllNotification) return;
    // Read once into a local, since OnDestroy may zero the member from the window's thread at the
    // same time.
    const HWND window(m_notifyWindow.load());
    if (!window) return;
    // Posted, never sent: this runs under the receiver's lock, for which a closing box waits.
    PostToWindow(window, CloseRequestMsg, m_itemPool, msg_item_s { msgId, payload });
}

LRESULT CDlgVkMsgBox::OnVekoMsg(WPARAM wParam, LPARAM lParam)
{
    // The address of the pool marks a message posted by this box, and lParam is then the ticket of
    // the stored item. A ticket that no longer yields an item is ignored.
    if (wParam == reinterpret_cast<WPARAM>(&m_itemPool)) {
        msg_item_s item;
        if (m_itemPool.Take(static_cast<std::int32_t>(lParam), item) && item.msgId == CloseAllNotification) EndDialog(IDCANCEL);
        return 0;
    }
    // A request from elsewhere closes the box too; what its lParam points at is not ours.
    if (wParam == CloseAllNotification) EndDialog(IDCANCEL);
    return 0;
}

LRESULT CDlgVkMsgBox::OnScriptedAnswer(WPARAM, LPARAM)
{
    // A scripted cancel goes through OnCancel, just as a press of the button would.
    EndWith(m_nScripted, m_nScripted == IDCANCEL);
    return 0;
}

void CDlgVkMsgBox::OnDestroy()
{
    // Cleared before the subscriptions are removed, so a delivery that comes in between finds no
    // window and posts nothing.
    m_notifyWindow = 0;
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    Default();
}
