/*
 * Paints two kinds of static label that draw their own text, font and colours instead of leaving
 * that to the system control. Both work out their rectangle, fill it unless transparent, and pass
 * the text to one shared helper. The text comes from a setter or, failing that, from the window at
 * the first draw. CVkStatic2 draws in WM_PAINT, CVkStatic while its background is erased, so the
 * two need different kinds of invalidation. Each label owns its font object and deletes it with
 * itself.
 */
#include "controls/VkStatic.h"

#include <utility>

#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig2.h"
#include "sdk/ui/ThemeValues.h"
#include "statics/LabelPaint.h"

namespace {

constexpr const wchar_t* VkStaticBackColorEntry = L"交易区域背景颜色";
constexpr const wchar_t* TitleFontEntry = L"登录界面选项标题文字字体";

// The window text becomes the label's text once, unless the label was given one before.
void TakeWindowText(CWnd& label, CString& text, bool& taken)
{
    if (taken) return;
    label.GetWindowText(text);
    taken = true;
}

// The client origin lies inside any border, so a label with a border gets negative left and top
// values here and the fill covers the border too.
RECT WindowRectInClient(const CWnd& label)
{
    RECT rect;
    label.GetWindowRect(&rect);
    label.ScreenToClient(&rect);
    return rect;
}

UINT AlignmentOf(DWORD style)
{
    // SS_CENTER is 1 and SS_RIGHT is 2, tested as single bits; centre wins when both bits are set.
    if (style & SS_CENTER) return DT_CENTER;
    if (style & SS_RIGHT) return DT_RIGHT;
    return DT_LEFT;
}

// Breaks only at the text's own line breaks, never vertically centred.
void DrawLabelText(HDC dc, HWND label, const CString& text, const CFont* font, COLORREF color, RECT rect, UINT format)
{
    // A CFont without a handle counts as no font, and the window's own font is used then.
    const HFONT own = font ? HFONT(*font) : HFONT();
    const HFONT chosen = own ? own : zrctrls::WindowFont(label);
    // Read before anything is selected, so the last line can restore it even when no font was
    // chosen.
    const auto oldFont = ::GetCurrentObject(dc, OBJ_FONT);
    if (chosen) ::SelectObject(dc, chosen);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, color);
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &rect, format);
    ::SelectObject(dc, oldFont);
}

void DeleteFontObject(CFont*& font)
{
    // The pointer is passed by reference and cleared, so a second call does nothing.
    if (!font) return;
    font->DeleteObject();
    delete font;
    font = nullptr;
}

}  // namespace

// ---- CVkStatic2 ----

IMPLEMENT_DYNAMIC(CVkStatic2, CStatic)

BEGIN_MESSAGE_MAP(CVkStatic2, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVkStatic2::CVkStatic2() : m_textColor(CVKTCtrlConfig2::m_sclrPopDlgText) { GetThemeColor(m_backColor, VkStaticBackColorEntry); }

CVkStatic2::~CVkStatic2() { DeleteFontObject(m_font); }

void CVkStatic2::SetWindowTextW(const CString& text)
{
    m_text = text;
    // Keeps the next draw from replacing this text with the window text.
    m_textTaken = true;
    Invalidate(TRUE);
}

void CVkStatic2::SetStaticFont(LOGFONTW& font)
{
    // The label builds its own font from the description. Nothing is invalidated here, so the
    // change shows with the next paint.
    DeleteFontObject(m_font);
    m_font = new CFont;
    m_font->CreateFontIndirect(&font);
}

void CVkStatic2::PreSubclassWindow()
{
    // In this UI version the theme's font and the configured colours replace whatever was set
    // before the window was attached.
    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) {
        LOGFONTW description {};
        GetThemeFont(description, TitleFontEntry);
        int height = description.lfHeight;
        description.lfHeight = DpiScaleYInPlace(height);
        // The CFont object is reused, but its old handle has to go before a new one is created in
        // it.
        if (!m_font) m_font = new CFont;
        else if (m_font->GetSafeHandle()) m_font->DeleteObject();
        m_font->CreateFontIndirect(&description);
        m_textColor = CVKTCtrlConfig2::m_sclrPopDlgText;
        m_backColor = CVKTCtrlConfig2::m_sclrBackGround;
    }
    CStatic::PreSubclassWindow();
}

void CVkStatic2::DrawTxt(CDC* dc)
{
    const HDC hdc = SafeHdc(dc);
    if (!hdc) return;
    TakeWindowText(*this, m_text, m_textTaken);
    const RECT rect = WindowRectInClient(*this);
    if (m_transparent) {
        // Without a brush from the parent the text lands on whatever the screen shows.
        if (const HBRUSH brush = zrctrls::ParentStaticBrush(m_hWnd, hdc)) ::FillRect(hdc, &rect, brush);
    } else {
        zrctrls::FillSolid(hdc, rect, m_backColor);
    }
    const DWORD style = GetStyle();
    UINT format = AlignmentOf(style);
    // This one bit is also part of SS_WORDELLIPSIS (0xC000), so that style gets an end ellipsis as
    // well.
    if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    DrawLabelText(hdc, m_hWnd, m_text, m_font, m_textColor, rect, format);
}

void CVkStatic2::OnPaint()
{
    CPaintDC dc(this);
    DrawTxt(&dc);
}

// DrawTxt covers the background itself; reporting it as erased avoids a flash before the text.
BOOL CVkStatic2::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- CVkStatic ----

IMPLEMENT_DYNAMIC(CVkStatic, CStatic)

BEGIN_MESSAGE_MAP(CVkStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVkStatic::CVkStatic() { GetThemeColor(m_backColor, VkStaticBackColorEntry); }

CVkStatic::~CVkStatic() { DeleteFontObject(m_font); }

void CVkStatic::SetWindowTextW(CString text)
{
    m_text = std::move(text);
    m_textTaken = true;
    // TRUE matters: the text is drawn in the erase step, so invalidating without erasing would
    // leave the old text on screen.
    Invalidate(TRUE);
}

void CVkStatic::SetStaticFont(CFont* font)
{
    // The handle moves over from the caller's CFont, which is left empty, and this label deletes
    // it later. A null pointer keeps the current font.
    if (!font) return;
    if (!m_font) m_font = new CFont;
    else if (m_font->GetSafeHandle()) m_font->DeleteObject();
    m_font->Attach(HFONT(font->Detach().value));
}

void CVkStatic::DrawTxt(CDC* dc)
{
    const HDC hdc = SafeHdc(dc);
    if (!hdc) return;
    TakeWindowText(*this, m_text, m_textTaken);
    const RECT rect = WindowRectInClient(*this);
    // A transparent label fills nothing and asks the parent for no brush, unlike CVkStatic2.
    if (!m_transparent) zrctrls::FillSolid(hdc, rect, m_backColor);
    DrawLabelText(hdc, m_hWnd, m_text, m_font, m_textColor, rect, AlignmentOf(GetStyle()));
}

// The text is drawn while the background is erased; the paint itself only validates.
void CVkStatic::OnPaint() { CPaintDC dc(this); }

BOOL CVkStatic::OnEraseBkgnd(CDC* dc)
{
    DrawTxt(dc);
    return TRUE;
}
