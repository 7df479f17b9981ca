/*
 * A message box that paints its own title, icon and background and puts its buttons in the lower
 * right corner. OnInitDialog shows the button set, sizes the box from the measured text, places
 * the buttons and centres the box, then sets colours, button images and the message font that
 * OnPaint uses. The type decides the buttons, the background colour, the icon and the sound.
 * Button handlers leave the answer in m_nReturn through EndWith.
 */
#include "controls/DlgVkMsgBox2.h"

#include <algorithm>
#include <cmath>

#include "common/ControlWindow.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/DialogResources.h"
#include "dialogs/MessageText.h"
#include "platform/gdiplus.h"
#include "platform/winuser_controls.h"
#include "platform/winuser_dc.h"
#include "sdk/ui/ThemeValues.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Warning = RGB(255, 245, 206);
constexpr COLORREF Failure = RGB(253, 231, 233);
constexpr COLORREF Red = RGB(255, 0, 0);

// Removes the button set in the low four bits and leaves the higher bits as they are: 0x31 becomes
// 0x30.
UINT IconBits(UINT type) { return type & ~0xFu; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgVkMsgBox2, CCustomCaption2Dlg)
ON_BN_CLICKED(CDlgVkMsgBox2::IdOk, OnBtnOk)
ON_BN_CLICKED(CDlgVkMsgBox2::IdCancel, OnBtnCancel)
ON_BN_CLICKED(CDlgVkMsgBox2::IdYes, OnBtnYes)
ON_BN_CLICKED(CDlgVkMsgBox2::IdNo, OnBtnNo)
ON_BN_CLICKED(CDlgVkMsgBox2::IdAbort, OnBtnAbort)
ON_BN_CLICKED(CDlgVkMsgBox2::IdRetry, OnBtnRetry)
ON_BN_CLICKED(CDlgVkMsgBox2::IdIgnore, OnBtnIgnore)
ON_WM_PAINT()
ON_MESSAGE(MsgBoxSetFocusMsg, OnSetFocusWindow)
END_MESSAGE_MAP()

CDlgVkMsgBox2::CDlgVkMsgBox2(CWnd* parent, const CString& text, const CString& caption, COLORREF color, UINT type)
    : CCustomCaption2Dlg(TemplateId, parent), m_caption(caption.GetString()), m_strText(text), m_nType(type),
      m_clrText((type & 4) || (type & 3) == 3 ? Red : color)
{
    m_lpDialogTemplate = zrctrls::FramelessMessageBoxTemplate();
}

CDlgVkMsgBox2::CDlgVkMsgBox2(CWnd* parent, const Json::Value& runs, const CString& caption, UINT type)
    : CCustomCaption2Dlg(TemplateId, parent), m_runs(runs), m_caption(caption.GetString()), m_nType(type), m_nForm(2)
{
    m_lpDialogTemplate = zrctrls::FramelessMessageBoxTemplate();
}

CDlgVkMsgBox2::~CDlgVkMsgBox2() = default;

void CDlgVkMsgBox2::DoDataExchange(CDataExchange* dx)
{
    CCustomCaption2Dlg::DoDataExchange(dx);
    // The OK and Cancel controls are the two members with Rect names; the lists in
    // ButtonsRightToLeft rely on this pairing.
    DDX_Control(dx, IdOk, m_btnRect1);
    DDX_Control(dx, IdCancel, m_btnRect2);
    DDX_Control(dx, IdYes, m_btnYes);
    DDX_Control(dx, IdNo, m_btnNo);
    DDX_Control(dx, IdAbort, m_btnAbort);
    DDX_Control(dx, IdRetry, m_btnRetry);
    DDX_Control(dx, IdIgnore, m_btnIgnore);
}

BOOL CDlgVkMsgBox2::OnInitDialog()
{
    CCustomCaption2Dlg::OnInitDialog();
    ShowButton();
    // DrawCaption reads the title back from the window, so this text is also what gets painted.
    SetWindowText(m_caption.c_str());

    SIZE size {};
    GetMaxWidthAndTotalHeight(size);
    MoveDialog(size);
    MoveButtons(size);
    // Comes after MoveDialog, which changes the size but not the position; centring has to work
    // with the final size.
    CenterWindow();

    // The warning is tested first because 0x30 includes the 0x10 bit: with the tests swapped, a
    // warning would get the failure colour. A question, 0x20, passes both tests and stays white.
    if ((m_nType & 0x30) == 0x30) m_clrBox = Warning;
    else if (m_nType & 0x10) m_clrBox = Failure;
    else m_clrBox = White;
    // The brush is made once the colour is known; OnPaint fills the client with it, and the
    // buttons get the same colour so that they blend in.
    zrctrls::ReplaceSolidBrush(m_brBackground, m_clrBox);
    m_btnClose.SetBGColor(m_clrBox, m_clrBox, m_clrBox);
    m_btnClose.SetTextColor(White, White, White);

    for (CVkImageButton2* button : { &m_btnRect1, &m_btnRect2, &m_btnYes, &m_btnNo, &m_btnAbort, &m_btnRetry, &m_btnIgnore }) {
        button->SetBtnBKColor(m_clrBox);
        button->SetTextColor(White);
        button->SetSelectTextColor(White);
        VKUI_InitBtnWithImage2(button, L"系统公共", L"弹窗按钮", 0);
    }

    // The old font is released first, as a font object can hold only one handle. If the theme has
    // no such font, the object stays empty and OnPaint keeps the font of the device context.
    m_fontMessage.DeleteObject();
    LOGFONTW font {};
    if (GetThemeFont(font, L"树型控件叶子节点字体")) {
        // Only the face and style come from the theme; the height is replaced by this box's own
        // scaled one.
        font.lfHeight = Scaled(16);
        m_fontMessage.CreateFontIndirect(&font);
    }
    // Returning TRUE lets the dialog manager set the focus after this method. The posted message
    // is handled later than that, so the focus ends up on the box itself.
    PostMessage(MsgBoxSetFocusMsg, 0, 0);
    return TRUE;
}

std::vector<CVkImageButton2*> CDlgVkMsgBox2::ButtonsRightToLeft()
{
    // Listed from the right because MoveButtons starts at the right edge: set 3 is Cancel, No, Yes
    // here and reads Yes, No, Cancel on screen. A value above 5 shows no button.
    switch (m_nType & 0xF) {
    case 0: return { &m_btnRect1 };
    case 1: return { &m_btnRect2, &m_btnRect1 };
    case 2: return { &m_btnIgnore, &m_btnRetry, &m_btnAbort };
    case 3: return { &m_btnRect2, &m_btnNo, &m_btnYes };
    case 4: return { &m_btnNo, &m_btnYes };
    case 5: return { &m_btnRect2, &m_btnRetry };
    default: return {};
    }
}

void CDlgVkMsgBox2::ShowButton()
{
    for (CVkImageButton2* button : { &m_btnRect1, &m_btnRect2, &m_btnYes, &m_btnNo, &m_btnAbort, &m_btnRetry, &m_btnIgnore }) {
        button->SetBtnState(1);
        // Buttons without a window are passed over here and in MoveButtons, so they take up no
        // room in the row.
        if (!button->GetSafeHwnd()) continue;
        button->EnableWindow(FALSE);
        button->ShowWindow(SW_HIDE);
    }
    const std::vector<CVkImageButton2*> shown = ButtonsRightToLeft();
    for (CVkImageButton2* button : shown) {
        if (!button->GetSafeHwnd()) continue;
        button->ShowWindow(SW_SHOW);
        button->EnableWindow(TRUE);
    }
    if ((m_nType & 0xF) <= 5 && m_btnClose.GetSafeHwnd()) m_btnClose.SetFocus();
    const UINT icon = IconBits(m_nType);
    ::MessageBeep(icon == 0x10 || icon == 0x20 || icon == 0x30 ? MB_ICONEXCLAMATION : MB_ICONASTERISK);
}

void CDlgVkMsgBox2::GetMaxWidthAndTotalHeight(SIZE& size)
{
    // The width starts at its minimum, the height at a small allowance to which the lines are
    // added. These values are also the result when no device context can be had.
    size = SIZE { Scaled(523), Scaled(11) };
    LONG widest = 0;
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    if (m_nForm == 2) {
        for (const zrctrls::TextRun& run : zrctrls::ReadTextRuns(m_runs)) {
            zrctrls::RunFontScope font(dc, zrctrls::CreateRunFont(run.size * m_dScale, run.weight, run.face));
            zrctrls::MeasureLines(dc, run.lines, widest, size.cy);
            size.cy += Scaled(16);
        }
    } else {
        zrctrls::RunFontScope font(dc, zrctrls::CreateRunFont(Scaled(Scaled(12)), FW_NORMAL, L"宋体"));
        zrctrls::MeasureLines(dc, zrctrls::MessageLines(m_strText.GetString()), widest, size.cy);
        size.cy += Scaled(40);
    }
    ::ReleaseDC(m_hWnd, dc);
    size.cx = std::max<LONG>(size.cx, widest + 2 * Scaled(93));
}

void CDlgVkMsgBox2::MoveDialog(SIZE size)
{
    // Adds the 82 above the text, where OnPaint starts drawing, and 50 below for the buttons. At a
    // scale of 1, a measured 523 by 100 becomes 666 by 232, before the work area limits it.
    const SIZE box = zrctrls::FitWorkArea(
        m_hWnd, SIZE { Scaled(93) + Scaled(50) + std::max<LONG>(size.cx, Scaled(180)), Scaled(82) + Scaled(50) + size.cy });
    SetWindowPos(nullptr, 0, 0, box.cx, box.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgVkMsgBox2::MoveButtons(SIZE)
{
    RECT client {};
    GetClientRect(&client);
    // Placed from the client's lower right corner, so the measured size is not needed. At a scale
    // of 1, in a client 666 wide with buttons of 80, the first spans 566 to 646 and the next 478
    // to 558.
    int right = client.right - Scaled(20);
    const int bottom = client.bottom - Scaled(20);
    for (CVkImageButton2* button : ButtonsRightToLeft()) {
        if (!button->GetSafeHwnd()) continue;
        RECT r {};
        button->GetWindowRect(&r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        button->MoveWindow(right - w, bottom - h, w, h);
        right -= w + Scaled(8);
    }
}

void CDlgVkMsgBox2::DrawCaption(HDC dc)
{
    const platform::AnyGdiObject font = m_fontTitle.GetSafeHandle();
    platform::AnyGdiObject old;
    // The earlier font is put back at the end, so the title font does not stay selected for what
    // is painted next.
    if (font) old = ::SelectObject(dc, font);
    ::SetTextColor(dc, TitleTextColor);
    RECT text = m_rcTitle;
    ::OffsetRect(&text, Scaled(5), 0);
    // Read at each painting, so a title changed later appears at the next one. DT_NOPREFIX below
    // keeps an ampersand in it visible.
    CString title;
    GetWindowText(title);
    ::DrawTextW(dc, title.GetString(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (font) ::SelectObject(dc, old);
}

void CDlgVkMsgBox2::DrawIcon(HDC dc)
{
    const wchar_t* name = L"提示";
    switch (IconBits(m_nType)) {
    case 0x10: name = L"失败"; break;
    case 0x20: name = L"问号"; break;
    case 0x30: name = L"警示"; break;
    default: break;
    }
    Gdiplus::Bitmap* icon = GetSkinImage(L"弹出式窗口", name);
    // Without a skin image the box simply shows no icon; the text keeps its place, as its offset
    // does not depend on the image.
    if (!icon) return;
    Gdiplus::Graphics graphics(dc);
    // The top lies 12 units above the first text line, before scaling, and the image is drawn at
    // its own pixel size.
    graphics.DrawImage(icon, static_cast<Gdiplus::REAL>(Scaled(32)), static_cast<Gdiplus::REAL>(Scaled(82) - Scaled(12)),
                       static_cast<Gdiplus::REAL>(icon->GetWidth()), static_cast<Gdiplus::REAL>(icon->GetHeight()));
}

void CDlgVkMsgBox2::OnPaint()
{
    CPaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    ::FillRect(dc, &client, m_brBackground);
    ::SetBkMode(dc, TRANSPARENT);
    // Title and icon are drawn after the fill, which covers the whole client and would wipe them
    // out.
    DrawCaption(dc);
    DrawIcon(dc);

    const platform::AnyGdiObject font = m_fontMessage.GetSafeHandle();
    platform::AnyGdiObject old;
    if (font) old = ::SelectObject(dc, font);
    const int x = Scaled(93);
    int y = Scaled(82);
    if (m_nForm == 2) {
        for (const zrctrls::TextRun& run : zrctrls::ReadTextRuns(m_runs)) {
            // Stops at the first run that would start below the client, as happens when the work
            // area limited the box.
            if (y >= client.bottom) break;
            ::SetTextColor(dc, run.color);
            y = zrctrls::DrawLines(dc, run.lines, x, y, client.bottom) + Scaled(16);
        }
    } else {
        ::SetTextColor(dc, m_clrText);
        zrctrls::DrawLines(dc, zrctrls::MessageLines(m_strText.GetString()), x, y, client.bottom);
    }
    // The message font belongs to the dialog, so it must not stay selected in a device context
    // that is about to be released.
    if (font) ::SelectObject(dc, old);
}

BOOL CDlgVkMsgBox2::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == static_cast<WPARAM>(VK_RETURN)) {
        m_nReturn = IDOK;
        CDialog::OnOK();
    }
    return CCustomCaption2Dlg::PreTranslateMessage(msg);
}

void CDlgVkMsgBox2::EndWith(int value, bool cancel)
{
    // Kept apart from the dialog's own result, which is IDOK for every answer but Cancel: Retry
    // ends the dialog with IDOK and leaves IDRETRY here.
    m_nReturn = value;
    if (cancel) CDialog::OnCancel();
    else CDialog::OnOK();
}

void CDlgVkMsgBox2::OnBtnOk() { EndWith(IDOK, false); }
void CDlgVkMsgBox2::OnBtnCancel() { EndWith(IDCANCEL, true); }
void CDlgVkMsgBox2::OnBtnYes() { EndWith(IDYES, false); }
void CDlgVkMsgBox2::OnBtnNo() { EndWith(IDNO, false); }
void CDlgVkMsgBox2::OnBtnAbort() { EndWith(IDABORT, false); }
void CDlgVkMsgBox2::OnBtnRetry() { EndWith(IDRETRY, false); }
void CDlgVkMsgBox2::OnBtnIgnore() { EndWith(IDIGNORE, false); }

LRESULT CDlgVkMsgBox2::OnSetFocusWindow(WPARAM, LPARAM)
{
    ::SetFocus(m_hWnd);
    return 0;
}
