#include "options/strategy/widgets/DlgOptStgySetVolatility.h"

#include "dialogs/ZRFuncDialogTemplates.h"
#include "options/strategy/common/StgyTheme.h"
#include "platform/gdiplus.h"
#include "platform/richedit.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {
namespace {

std::wstring& LastText()
{
    static std::wstring text;
    return text;
}

RECT Scaled(int x, int y, int width, int height)
{
    const int left = ScaleX(x), top = ScaleY(y);
    return { left, top, left + ScaleX(width), top + ScaleY(height) };
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgOptStgySetVolatility, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_BN_CLICKED(CDlgOptStgySetVolatility::ResetId, OnReset)
END_MESSAGE_MAP()

CDlgOptStgySetVolatility::CDlgOptStgySetVolatility() : CDialog(TemplateId, nullptr)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
}

CDlgOptStgySetVolatility::~CDlgOptStgySetVolatility()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgOptStgySetVolatility::Create(CWnd* parent)
{
    return CreateIndirect(ZRFuncDialogTemplate(TemplateId), parent) && GetSafeHwnd();
}

std::wstring CDlgOptStgySetVolatility::LastReportedText() { return LastText(); }

void CDlgOptStgySetVolatility::ForgetLastReportedTextForTesting() { LastText().clear(); }

void CDlgOptStgySetVolatility::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, SelectorId, selector);
}

int CDlgOptStgySetVolatility::OnCreate(LPCREATESTRUCT)
{
    if (static_cast<int>(Default()) == -1) return -1;
    volatility.editStyle = WS_CHILD | WS_VISIBLE;
    if (volatility.Create(this)) volatility.ShowWindow(SW_SHOW);
    reset.Create(L"复位", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, Scaled(137, 5, 50, 20), this, ResetId);
    // The button draws its title, which a window made in code does not take from its text.
    reset.SetButtonTitle(L"复位");
    SetTimer(PollTimer, PollPeriodMs, nullptr);
    ApplyVolatilityColours();
    return 0;
}

BOOL CDlgOptStgySetVolatility::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CFont* font = GetFont()) {
        LOGFONTW description {};
        font->GetLogFont(&description);
        CFont copy;
        if (copy.CreateFontIndirect(&description)) reset.SetBtnFont(&copy);
    }
    reset.SetBackColor(RGB(40, 140, 240), CVKColorButton::NoColor, CVKColorButton::NoColor);
    reset.SetTextColor(RGB(250, 250, 250));
    LOGFONTW small = QuoteTheme.smallFontDesc;
    selector.SetTextFont(small);
    selector.ResetContent();
    selector.AddString(L"波动率");
    selector.SetCurSel(0);
    selector.ShowWindow(SW_SHOW);
    return TRUE;
}

void CDlgOptStgySetVolatility::OnSize(UINT, int, int)
{
    Default();
    const auto place = [](CWnd& control, const RECT& rect) {
        if (control.GetSafeHwnd()) control.MoveWindow(&rect, TRUE);
    };
    place(selector, Scaled(1, 3, 70, 23));
    place(volatility, Scaled(80, 3, 50, 24));
    place(reset, Scaled(137, 5, 50, 20));
}

BOOL CDlgOptStgySetVolatility::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const HBRUSH ground = ::CreateSolidBrush(QuoteTheme.background);
    ::FillRect(dc->GetSafeHdc(), &client, ground);
    ::DeleteObject(ground);
    return TRUE;
}

void CDlgOptStgySetVolatility::OnTimer(UINT_PTR id)
{
    if (id != PollTimer || !volatility.edit.GetSafeHwnd()) return;
    CString text;
    volatility.edit.GetWindowText(text);
    const std::wstring current = std::wstring(text.GetString()).substr(0, MaxTextLength);
    if (current == LastText()) return;
    LastText() = current;
    Report(TextChanged);
}

void CDlgOptStgySetVolatility::OnReset() { Report(ResetPressed); }

void CDlgOptStgySetVolatility::Report(WPARAM what)
{
    if (CWnd* parent = GetParent()) parent->SendMessage(ChangeMsg, what, 0);
}

void CDlgOptStgySetVolatility::ApplyVolatilityColours()
{
    if (StgyTheme.ImgMore) selector.SetBtnImage(StgyTheme.ImgMore, 1);
    selector.SetBkClr(QuoteTheme.desktopTabBackground, QuoteTheme.desktopTabBackground, QuoteTheme.desktopTabBackground);
    selector.SetFrameClr(QuoteTheme.desktopTabSelectedBackground);
    selector.SetTextClr(QuoteTheme.desktopTabText, QuoteTheme.desktopTabSelectedText, QuoteTheme.desktopTabSelectedText);
    if (volatility.edit.GetSafeHwnd()) {
        volatility.edit.SetBackgroundColor(FALSE, QuoteTheme.background);
        CHARFORMATW format;
        format.dwMask = CFM_COLOR | CFM_CHARSET;
        format.crTextColor = QuoteTheme.reminderText;
        format.bCharSet = ANSI_CHARSET;
        volatility.edit.SetDefaultCharFormat(format);
    }
    if (selector.GetSafeHwnd()) selector.Invalidate();
    if (GetSafeHwnd()) Invalidate();
}

}  // namespace zrfunc::stgy
