/*
 * Runs the strip under the strategy list's ordering: four owner-drawn buttons and an edit for the
 * number of copies. OnCreate makes the controls without a size, OnInitDialog gives the buttons the
 * dialog's font, and OnSize places everything. Help is opened here, while the other buttons only
 * send the parent a message; the number of copies is not sent along but is read through
 * GetOrderCount. The label beside the edit is no control: OnPaint draws it in the gap OnSize
 * leaves.
 */
#include "options/strategy/graphs/DlgOptStgyOrderInsert.h"

#include "dialogs/ZRFuncDialogTemplates.h"
#include "platform/crt.h"
#include "platform/richedit.h"
#include "sdk/util/DpiScale.h"
#include "shell/HelpPages.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

BEGIN_MESSAGE_MAP(CDlgOptStgyOrderInsert, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_BN_CLICKED(CDlgOptStgyOrderInsert::HelpId, OnHelpPressed)
    ON_BN_CLICKED(CDlgOptStgyOrderInsert::ClearId, OnClearPressed)
    ON_BN_CLICKED(CDlgOptStgyOrderInsert::FavouriteId, OnFavouritePressed)
    ON_BN_CLICKED(CDlgOptStgyOrderInsert::OrderId, OnOrderPressed)
END_MESSAGE_MAP()

CDlgOptStgyOrderInsert::CDlgOptStgyOrderInsert() : CDialog(TemplateId, nullptr) { m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId); }

CDlgOptStgyOrderInsert::~CDlgOptStgyOrderInsert()
{
    // The window goes while the child controls, which are members, still exist.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgOptStgyOrderInsert::Create(CWnd* parent) { return CreateIndirect(ZRFuncDialogTemplate(TemplateId), parent) && GetSafeHwnd(); }

std::wstring CDlgOptStgyOrderInsert::HelpAddress() { return ReadHelpAddress(L"OptionStrategy"); }

int CDlgOptStgyOrderInsert::OnCreate(LPCREATESTRUCT)
{
    if (static_cast<int>(Default()) == -1) return -1;
    // The style has to be set before Create, which makes the edit.
    count.editStyle = WS_CHILD | WS_VISIBLE;
    if (count.Create(this)) {
        count.edit.SetWindowText(L"1");
        count.ShowWindow(SW_SHOW);
    }
    // An empty rectangle is enough at creation, because OnSize gives the buttons their places.
    const RECT none {};
    constexpr DWORD Style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    // The buttons draw their titles, which windows made in code do not take from their texts.
    const auto make = [&](CVKColorButton& button, const wchar_t* title, UINT id) {
        button.Create(title, Style, none, this, id);
        button.SetButtonTitle(title);
    };
    // The identifiers tie the buttons to their handlers in the message map.
    make(help, L"帮助", HelpId);
    make(clear, L"清空", ClearId);
    make(favourite, L"加入自选", FavouriteId);
    make(order, L"下单", OrderId);
    return 0;
}

BOOL CDlgOptStgyOrderInsert::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A Win32 dialog receives its template font after WM_CREATE and before WM_INITDIALOG, so the
    // font is read here and not in OnCreate.
    if (CFont* font = GetFont()) {
        LOGFONTW description {};
        font->GetLogFont(&description);
        for (CVKColorButton* button : { &help, &clear, &favourite, &order }) {
            CFont copy;
            if (copy.CreateFontIndirect(&description)) button->SetBtnFont(&copy);
        }
    }
    if (count.GetSafeHwnd()) count.Invalidate();
    return TRUE;
}

int CDlgOptStgyOrderInsert::CountLabelWidth()
{
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize size = dc.GetTextExtent(L"份数");
    // The font belongs to the dialog, so it is taken out of the DC before the DC is released.
    // OnPaint draws with the same font, which keeps this width true for the drawn label.
    if (old) dc.SelectObject(old);
    return size.cx;
}

void CDlgOptStgyOrderInsert::OnSize(UINT, int cx, int)
{
    Default();
    const int y = ScaleY(5);
    const auto place = [](CWnd& control, int x, int top, int width, int height) {
        // Controls that have no window yet are passed over, so an early size message does no harm.
        if (control.GetSafeHwnd()) control.MoveWindow(x, top, width, height, TRUE);
    };
    const int width = ScaleX(70), height = ScaleY(20);
    // The left group grows from the left edge: unscaled, the buttons start at 12, 92 and 172.
    int x = ScaleX(12);
    place(help, x, y, width, height);
    x += width + ScaleX(10);
    place(clear, x, y, width, height);
    x += width + ScaleX(10);
    place(favourite, x, y, width, height);
    const int orderLeft = cx - ScaleX(5) - ScaleX(83);
    place(order, orderLeft, y, ScaleX(83), height + ScaleY(3));
    // The right group is laid out backwards from the right edge. Unscaled, with a width of 600 and
    // a label 24 wide, the order button starts at 512 and the edit at 424; the edit ends at 478,
    // and the label fills 483 to 507. The gaps must agree with the text position in OnPaint.
    const int countLeft = orderLeft - CountLabelWidth() - ScaleX(5) - ScaleX(54) - ScaleX(5);
    place(count, countLeft, y - 1, ScaleX(54), height + ScaleY(3));
    Invalidate();
}

// OnPaint fills the whole client area itself, so erasing first would only flicker.
BOOL CDlgOptStgyOrderInsert::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgOptStgyOrderInsert::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const HDC hdc = dc.GetSafeHdc();
    if (QuoteTheme.backgroundBrush) ::FillRect(hdc, &client, QuoteTheme.backgroundBrush);
    if (QuoteTheme.dividerBrush) ::FrameRect(hdc, &client, QuoteTheme.dividerBrush);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    CRect countRect;
    if (count.GetSafeHwnd()) {
        count.GetWindowRect(&countRect);
        // GetWindowRect answers in screen coordinates, while the text is drawn in client ones.
        ScreenToClient(&countRect);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(QuoteTheme.text);
    dc.TextOut(countRect.right + ScaleX(5), ScaleY(8), L"份数");
    if (old) dc.SelectObject(old);
}

int CDlgOptStgyOrderInsert::GetOrderCount() const
{
    // The result is 0 both without an edit window and for text that does not begin with a number.
    // The value is not checked against any range here.
    if (!count.edit.GetSafeHwnd()) return 0;
    CString text;
    count.edit.GetWindowText(text);
    return _wtoi(text.GetString());
}

void CDlgOptStgyOrderInsert::ApplyOrderStripColours()
{
    for (CVKColorButton* button : { &help, &clear, &favourite }) {
        button->SetBackColor(RGB(102, 102, 102), CVKColorButton::NoColor, CVKColorButton::NoColor);
        button->SetTextColor(RGB(250, 250, 250));
    }
    order.SetBackColor(RGB(235, 61, 61), CVKColorButton::NoColor, CVKColorButton::NoColor);
    order.SetTextColor(RGB(250, 250, 250));
    // The edit takes its colours only once its window exists, so this has to be called after
    // Create to reach it.
    if (count.edit.GetSafeHwnd()) {
        count.edit.SetBackgroundColor(FALSE, QuoteTheme.background);
        CHARFORMATW format;
        // The mask names the fields that count; the rest of the default format stays as it is.
        format.dwMask = CFM_COLOR | CFM_CHARSET;
        format.crTextColor = QuoteTheme.reminderText;
        format.bCharSet = GB2312_CHARSET;
        count.edit.SetDefaultCharFormat(format);
    }
    if (GetSafeHwnd()) Invalidate();
}

void CDlgOptStgyOrderInsert::Tell(UINT message, WPARAM what)
{
    // SendMessage returns after the parent has handled the press. Without a parent the press has
    // no effect.
    if (CWnd* parent = GetParent()) parent->SendMessage(message, what, 0);
}

void CDlgOptStgyOrderInsert::OnHelpPressed() { OpenHelpPage(HelpAddress(), L"期权策略"); }
void CDlgOptStgyOrderInsert::OnClearPressed() { Tell(ClearMsg, 4); }
void CDlgOptStgyOrderInsert::OnFavouritePressed() { Tell(FavouriteMsg, 5); }
void CDlgOptStgyOrderInsert::OnOrderPressed() { Tell(OrderMsg, 0); }

}  // namespace zrfunc::stgy
