/*
 * Shows the about box: product details as rows of text, three of which act as links, over a themed
 * background and picture. The texts are read first, because the number of filled ones sets the
 * height of the dialog. Painting then places the rows and records where each link lies, and the
 * mouse handlers use those rectangles for hover, clicks and dragging. A clicked link is opened
 * only if its address passes a check of its scheme.
 */
#include "frame/panels/DlgAbout.h"

#include <algorithm>
#include <cwctype>

#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/panels/PanelTemplates.h"
#include "frame/theme/FrameTheme.h"
#include "platform/afx/afxgdi.h"
#include "platform/gdiplus.h"
#include "platform/process.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

#ifndef VEKO_MAKER_WEB_ADDRESS
// A build may define this beforehand; the value serves when the product information has no contact
// entry.
#define VEKO_MAKER_WEB_ADDRESS L""
#endif
#ifndef VEKO_MAKER_NAME
#define VEKO_MAKER_NAME L""
#endif

namespace {

constexpr const wchar_t* PictureGroup = L"框架图片资源";
constexpr const wchar_t* HistoryOption = L"版本升级记录地址";
constexpr COLORREF Black = 0x000000;
constexpr COLORREF LineGrey = 0xBABABA;
constexpr int TitleHeight = 21;
// This and the other sizes here are unscaled and go through ScaleX or ScaleY where they are used.
constexpr int RowsTop = 80;
constexpr int LabelLeft = 20;
constexpr int ValueGap = 5;
constexpr int CloseSize = 20;
constexpr int ButtonMargin = 5;
constexpr int LineInset = 4;
// System command: move by the caption, so that the platform's move loop drags the window.
constexpr WPARAM DragCommand = SC_MOVE | HTCAPTION;
const int ButtonStates[3] = { 0, 1, 2 };

bool StartsWithNoCase(const std::wstring& text, std::wstring_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (static_cast<wchar_t>(std::towlower(text[i])) != prefix[i]) return false;
    }
    return true;
}

std::unique_ptr<CFont> ThemeFont(const wchar_t* name)
{
    LOGFONTW logFont {};
    // A theme without this font falls back to the frame's small common font, so the caller gets a
    // font object either way.
    if (!GetThemeFont(logFont, name)) logFont = GetFrameLogFont(FrameFont::CommonSmall);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&logFont);
    return font;
}

SIZE TextSize(HDC dc, const std::wstring& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

}  // namespace

bool IsOpenableAboutAddress(const std::wstring& address, bool mail)
{
    // The length test asks for at least one character after the scheme: "mailto:" alone has 7 and
    // is refused, while "mailto:a" passes. The addresses come from product data and options, so
    // this keeps other schemes and file paths away from ShellExecuteW.
    if (mail) return address.size() > 7 && StartsWithNoCase(address, L"mailto:");
    return (address.size() > 7 && StartsWithNoCase(address, L"http://")) ||
        (address.size() > 8 && StartsWithNoCase(address, L"https://"));
}

BEGIN_MESSAGE_MAP(CDlgAbout, CDialogEx)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_BN_CLICKED(CDlgAbout::IdClose, OnClose)
    ON_BN_CLICKED(CDlgAbout::IdConfirm, OnConfirm)
END_MESSAGE_MAP()

CDlgAbout::CDlgAbout(CWnd* parent) : CDialogEx(AboutTemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(AboutTemplateId);
    // Colours, link fonts and the picture are fetched once here and reused by each paint.
    m_background = GetFrameColor(FrameColor::PopupBackground);
    m_border = GetFrameColor(FrameColor::PopupBorder);
    m_valueColor = GetFrameColor(FrameColor::PopupMessageText);
    m_linkFont = ThemeFont(L"URL链接正常字体");
    m_linkHoverFont = ThemeFont(L"URL链接选中字体");
    m_picture = GetSkinImage(PictureGroup, L"关于");
}

CDlgAbout::~CDlgAbout() = default;

void CDlgAbout::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdClose, m_close);
    DDX_Control(dx, IdConfirm, m_confirm);
}

// Fallbacks are set first and handed to the getters as defaults, so a missing service or key
// leaves them in place. Texts without a fallback become empty, and an empty text gets no row.
void CDlgAbout::ReadTexts()
{
    m_version = L"未知";
    m_webAddress = VEKO_MAKER_WEB_ADDRESS;
    m_rightsHolder = VEKO_MAKER_NAME;
    if (const auto system = Veko::Kernel::GetNamedService<Veko::Interface::SysMgrServiceI, L"SysMgrSvc">()) {
        const Json::Value product = system->GetProductInfo(Json::Value());
        m_version = JsonGetWString(product, L"Version", m_version);
        m_webAddress = JsonGetWString(product, L"Contact", m_webAddress);
        m_rightsHolder = JsonGetWString(product, L"CopyRight", m_rightsHolder);
        m_supportGroup = JsonGetWString(product, L"QQ", L"");
        m_brand = JsonGetWString(product, L"Brand", L"");
        m_productName = JsonGetWString(product, L"FullName", L"");
        m_registration = JsonGetWString(product, L"RegistrationNumber", L"");
        m_email = JsonGetWString(product, L"Email", L"");
    }
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        const Json::Value history = options->GetQuoteOption(HistoryOption);
        // Any other JSON type is ignored and leaves the history address as it was.
        if (history.isString()) m_historyAddress = history.asString();
    }
}

BOOL CDlgAbout::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Must come before Layout, which counts the filled texts to find the height.
    ReadTexts();
    Layout();
    return TRUE;
}

void CDlgAbout::Layout()
{
    // Only these five texts add height, so BaseHeight has to hold the version, web address and
    // rights holder lines. With two of the five filled, the height is BaseHeight plus two
    // RowSteps, scaled.
    int rows = 0;
    for (const std::wstring* text : { &m_supportGroup, &m_email, &m_brand, &m_productName, &m_registration })
        rows += text->empty() ? 0 : 1;
    const int width = ScaleX(BaseWidth);
    const int height = ScaleY(BaseHeight + RowStep * rows);
    // Sets the size first; the dialog stays at 0,0 if no main window is found to centre it on.
    MoveWindow(0, 0, width, height);

    // Unscaled, the button starts 21 from the right edge and is 20 wide, which leaves a gap of 1
    // for the border.
    m_close.MoveWindow(width - ScaleX(CloseSize + 1), ScaleY(1), ScaleX(CloseSize), ScaleY(CloseSize));
    RECT confirm;
    m_confirm.GetWindowRect(&confirm);
    const int confirmWidth = confirm.right - confirm.left;
    const int confirmHeight = confirm.bottom - confirm.top;
    // The button keeps the size it came with and is centred: a width of 400 and a button of 80 put
    // its left edge at 160.
    m_confirm.MoveWindow((width - confirmWidth) / 2, height - ScaleY(ButtonMargin) - confirmHeight, confirmWidth,
                         confirmHeight);
    CentreConfirmCaption(confirmWidth);

    if (const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">()) {
        const HWND main = frame->GetMainWnd();
        if (main && ::IsWindow(main)) {
            RECT client;
            ::GetClientRect(main, &client);
            // The middle of the main window is found in its client coordinates and turned into
            // screen coordinates, which MoveWindow needs for a top-level dialog. A centre at x 500
            // and a width of 400 give a left edge of 300.
            POINT centre { (client.left + client.right) / 2, (client.top + client.bottom) / 2 };
            ::ClientToScreen(main, &centre);
            MoveWindow(centre.x - width / 2, centre.y - height / 2, width, height);
        }
    }

    Gdiplus::Image* closePicture = GetSkinImage(PictureGroup, L"关于窗口关闭按钮");
    Gdiplus::Image* confirmPicture = GetSkinImage(PictureGroup, L"关于窗口确认按钮");
    m_confirm.SetDefaultBKColor(0xFFFFFF);
    // Without its picture the confirm button keeps its plain face, while the close button is
    // hidden. The dialog can still be closed, since both buttons end it alike.
    if (confirmPicture) m_confirm.SetBack(confirmPicture, 3, ButtonStates, FALSE);
    if (closePicture) m_close.SetBack(closePicture, 3, ButtonStates, FALSE);
    else m_close.ShowWindow(SW_HIDE);
}

// The button writes its caption from its left edge over a picture face; the dialog's other
// buttons have theirs in the middle, and so has this one, through the caption's offset.
void CDlgAbout::CentreConfirmCaption(int buttonWidth)
{
    // The caption is measured in the same font that the button is given, or the offset would not
    // centre it.
    const LOGFONTW& description = GetFrameLogFont(FrameFont::CommonSmall);
    m_confirm.SetFont(description);
    // At most 63 characters of the caption are measured.
    wchar_t caption[64] {};
    ::GetWindowTextW(m_confirm.GetSafeHwnd(), caption, 64);
    const HDC dc = ::GetDC(m_confirm.GetSafeHwnd());
    if (!dc) return;
    const HFONT font = ::CreateFontIndirectW(&description);
    // The old font is put back before the new one is deleted, because GDI does not delete an
    // object that is selected into a DC.
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    const SIZE text = TextSize(dc, caption);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::ReleaseDC(m_confirm.GetSafeHwnd(), dc);
    // A button of 80 with a text of 30 gets an offset of 25; a text wider than the button starts
    // at 0.
    m_confirm.SetTxtOffset(std::max(0, (buttonWidth - static_cast<int>(text.cx)) / 2));
}

// OnPaint fills the whole client area itself, so erasing first would only add flicker.
BOOL CDlgAbout::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgAbout::OnPaint()
{
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    // Drawing goes to memory and reaches the screen when the buffer is destroyed. It is declared
    // after the paint DC, so it is destroyed first, while that DC is still valid.
    CMemDC buffer(paint, this);
    const HDC dc = buffer.GetDC().m_hDC;

    const HBRUSH fill = ::CreateSolidBrush(m_background);
    ::FillRect(dc, &client, fill);
    ::DeleteObject(fill);
    const HBRUSH frame = ::CreateSolidBrush(m_border);
    ::FrameRect(dc, &client, frame);
    ::DeleteObject(frame);

    ::SetBkMode(dc, TRANSPARENT);
    const auto titleFont = GetFrameFont(FrameFont::CommonSmall);
    // Remembered before the first font is selected, because PaintRows changes the font several
    // times and does not put it back.
    const HGDIOBJ oldFont = ::GetCurrentObject(dc, OBJ_FONT);
    if (titleFont) ::SelectObject(dc, HFONT(*titleFont));
    ::SetTextColor(dc, Black);
    RECT title { ScaleX(10), 0, client.right, ScaleY(TitleHeight) };
    ::DrawTextW(dc, L"关于", -1, &title, DT_SINGLELINE | DT_VCENTER | DT_LEFT);

    if (m_picture) {
        // The block ends the GDI+ object before plain GDI calls draw on the same DC again.
        Gdiplus::Graphics graphics(dc);
        graphics.DrawImage(m_picture, 0.0f, static_cast<Gdiplus::REAL>(ScaleY(TitleHeight)),
                           static_cast<Gdiplus::REAL>(ScaleX(static_cast<int>(m_picture->GetWidth()))),
                           static_cast<Gdiplus::REAL>(ScaleY(static_cast<int>(m_picture->GetHeight()))));
    }
    PaintRows(dc);

    RECT confirm;
    m_confirm.GetWindowRect(&confirm);
    // GetWindowRect answers in screen coordinates, while the separator is drawn in client
    // coordinates, one pixel above the button.
    ScreenToClient(&confirm);
    const HPEN pen = ::CreatePen(PS_SOLID, 1, LineGrey);
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::MoveToEx(dc, ScaleX(LineInset), confirm.top - 1, nullptr);
    ::LineTo(dc, client.right - ScaleX(LineInset), confirm.top - 1);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::SelectObject(dc, oldFont);
}

// Draws the filled rows from top to bottom without gaps for empty ones. It also stores each drawn
// link's rectangle, so hit tests always refer to the last paint.
void CDlgAbout::PaintRows(HDC dc)
{
    struct Row {
        const wchar_t* label;
        // A reference to the dialog's own text, not a copy; the table lives only for this call.
        const std::wstring& value;
        LinkState* link;
    };
    const Row rows[] = {
        { L"品牌：", m_brand, nullptr },
        { L"软件作品名称：", m_productName, nullptr },
        { L"软件产品登记号：", m_registration, nullptr },
        { L"版本：", m_version, &m_links[static_cast<int>(Link::Version)] },
        { L"QQ群：", m_supportGroup, nullptr },
        { L"网址：", m_webAddress, &m_links[static_cast<int>(Link::WebAddress)] },
        { L"邮箱：", m_email, &m_links[static_cast<int>(Link::Email)] },
    };
    const auto labelFont = GetFrameFont(FrameFont::CommonSmall);
    m_rowLabels.clear();
    int n = 0;
    for (const Row& row : rows) {
        if (row.value.empty()) continue;
        ++n;
        m_rowLabels.push_back(row.label);
        // Counts filled rows only. With a RowStep of 20 the first row starts at 80 + 20 - 5 = 95
        // and the second at 115, before scaling.
        const int top = ScaleY(RowsTop + RowStep * n - 5);
        if (labelFont) ::SelectObject(dc, HFONT(*labelFont));
        ::SetTextColor(dc, Black);
        const SIZE label = TextSize(dc, row.label);
        ::TextOutW(dc, ScaleX(LabelLeft), top, row.label, static_cast<int>(wcslen(row.label)));
        // The value follows the measured width of its own label, so values do not line up in a
        // column.
        const int left = ScaleX(LabelLeft) + label.cx + ScaleX(ValueGap);
        if (row.link) {
            ::SelectObject(dc, HFONT(row.link->hover ? *m_linkHoverFont : *m_linkFont));
        }
        ::SetTextColor(dc, m_valueColor);
        const SIZE value = TextSize(dc, row.value);
        ::TextOutW(dc, left, top, row.value.c_str(), static_cast<int>(row.value.size()));
        // Takes in the value only, so the label in front of a link does not react to the mouse.
        if (row.link) row.link->rect = RECT { left, top, left + value.cx, top + value.cy };
    }
    // The rights holder closes the rows, centred.
    if (!m_rightsHolder.empty()) {
        if (labelFont) ::SelectObject(dc, HFONT(*labelFont));
        ::SetTextColor(dc, m_valueColor);
        RECT client;
        GetClientRect(&client);
        // Takes the slot after the last drawn row: with four rows it spans from slot 5 to slot 6.
        RECT line { client.left, ScaleY(RowsTop + RowStep * (n + 1) - 5), client.right,
                    ScaleY(RowsTop + RowStep * (n + 2) - 5) };
        ::DrawTextW(dc, m_rightsHolder.c_str(), static_cast<int>(m_rightsHolder.size()), &line, DT_SINGLELINE | DT_CENTER | DT_TOP);
    }
}

RECT CDlgAbout::LinkRect(Link link) const { return m_links[static_cast<int>(link)].rect; }

// The index is cast to Link, so the order of m_links must follow the values of that enum. Callers
// that only need to know whether a link was hit may pass null for which.
CDlgAbout::LinkState* CDlgAbout::LinkAt(CPoint point, Link* which)
{
    for (int i = 0; i < 3; ++i) {
        if (::PtInRect(&m_links[i].rect, point)) {
            if (which) *which = static_cast<Link>(i);
            return &m_links[i];
        }
    }
    return nullptr;
}

void CDlgAbout::OnMouseMove(UINT, CPoint point)
{
    bool changed = false;
    // Goes through all links without stopping early, so that moving straight from one link to
    // another clears the old hover and sets the new one in a single repaint.
    for (LinkState& link : m_links) {
        const bool inside = ::PtInRect(&link.rect, point) != FALSE;
        changed |= inside != link.hover;
        link.hover = inside;
    }
    if (changed) Invalidate(FALSE);
}

void CDlgAbout::OnLButtonDown(UINT, CPoint point)
{
    // A press on a link must not start a move, or the button release that opens the link would be
    // lost to the move loop.
    if (LinkAt(point, nullptr)) return;
    SendMessage(WM_SYSCOMMAND, DragCommand, 0);
}

void CDlgAbout::OnLButtonUp(UINT, CPoint point)
{
    Link link;
    if (LinkAt(point, &link)) Open(link);
}

void CDlgAbout::Open(Link link) const
{
    std::wstring address;
    bool mail = false;
    switch (link) {
    case Link::Version: address = m_historyAddress; break;
    case Link::WebAddress: address = m_webAddress; break;
    case Link::Email:
        // An empty mail address stays empty instead of becoming a bare "mailto:", and the check
        // below refuses it.
        address = m_email.empty() ? std::wstring() : L"mailto:" + m_email;
        mail = true;
        break;
    }
    if (!IsOpenableAboutAddress(address, mail)) return;
    ::ShellExecuteW(m_hWnd, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Ends with the same result as OnConfirm, so a caller cannot tell which button was used.
void CDlgAbout::OnClose() { EndDialog(IDOK); }

void CDlgAbout::OnConfirm() { EndDialog(IDOK); }
