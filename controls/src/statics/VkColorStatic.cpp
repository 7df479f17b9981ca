#include "controls/VkColorStatic.h"

#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VKTCtrlConfig2.h"
#include "sdk/ui/ThemeValues.h"
#include "statics/LabelPaint.h"

namespace {

constexpr const wchar_t* BackColorEntry = L"交易区域背景颜色";
constexpr const wchar_t* LabelFontEntry = L"通用文字字体";

std::wstring WindowTextOf(const CWnd& label)
{
    CString text;
    label.GetWindowText(text);
    return text.str();
}

// Off-screen: the background (the parent's brush when given one, else the colour), then each
// segment in its font (or `defaultFont`) and colour, aligned by `format` in the room left of
// the segments before it.
void PaintSegments(CWnd& label, const std::vector<ColorTextSegment>& segments, HFONT defaultFont, UINT format,
                   bool askParent, COLORREF backColor)
{
    CPaintDC paint(&label);
    RECT client;
    label.GetClientRect(&client);
    CMemDC buffer(paint, &label);
    const HDC memory = buffer.GetDC();

    const HBRUSH brush = askParent ? zrctrls::ParentStaticBrush(label.m_hWnd, memory) : HBRUSH();
    if (brush) ::FillRect(memory, &client, brush);
    else zrctrls::FillSolid(memory, client, backColor);

    const HFONT windowFont = zrctrls::WindowFont(label.m_hWnd);
    const auto oldFont = ::GetCurrentObject(memory, OBJ_FONT);
    if (windowFont) ::SelectObject(memory, windowFont);
    ::SetBkMode(memory, TRANSPARENT);
    RECT rect = client;
    for (const ColorTextSegment& segment : segments) {
        const HFONT font = segment.font ? HFONT(*segment.font) : defaultFont;
        if (font) ::SelectObject(memory, font);
        ::SetTextColor(memory, segment.color);
        RECT room = rect;
        ::DrawTextW(memory, segment.text.GetString(), segment.text.GetLength(), &room, format);
        rect.left += zrctrls::TextExtent(memory, segment.text.GetString(), segment.text.GetLength()).cx;
    }
    ::SelectObject(memory, oldFont);
}

}  // namespace

// ---- The segments ----

ColorTextSegment* ColorTextSegments::Slot(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) > m_items.size()) return nullptr;
    if (static_cast<std::size_t>(index) == m_items.size()) m_items.emplace_back();
    return &m_items[static_cast<std::size_t>(index)];
}

bool ColorTextSegments::SetText(int index, const std::wstring& text)
{
    ColorTextSegment* segment = Slot(index);
    if (!segment) return false;
    segment->text = text;
    return true;
}

bool ColorTextSegments::SetColor(int index, COLORREF color, CFont* font)
{
    ColorTextSegment* segment = Slot(index);
    if (!segment) return false;
    segment->color = color;
    segment->font = font;
    return true;
}

void ColorTextSegments::GetText(int index, std::wstring& text) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) return;
    text = m_items[static_cast<std::size_t>(index)].text.str();
}

void ColorTextSegments::Reset(COLORREF color, const wchar_t* caption)
{
    m_items.assign(1, ColorTextSegment { color, caption, nullptr });
}

// ---- CVkColorStatic2 ----

IMPLEMENT_DYNAMIC(CVkColorStatic2, CStatic)

BEGIN_MESSAGE_MAP(CVkColorStatic2, CStatic)
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CVkColorStatic2::CVkColorStatic2() : m_backColor(CVKTCtrlConfig2::m_sclrStaticBkColor), m_labelFont(new CFont)
{
    GetThemeColor(m_backColor, BackColorEntry);
}

CVkColorStatic2::~CVkColorStatic2() { delete m_labelFont; }

std::wstring CVkColorStatic2::GetWindowTextW() { return WindowTextOf(*this); }

void CVkColorStatic2::SetWindowTextW(const wchar_t* text) { SetWindowText(text); }

void CVkColorStatic2::GetText(int index, std::wstring& text) { m_segments.GetText(index, text); }

void CVkColorStatic2::SetText(int index, const std::wstring& text)
{
    if (m_segments.SetText(index, text)) Invalidate(TRUE);
}

void CVkColorStatic2::SetColorText(int index, COLORREF color, CFont* font)
{
    if (m_segments.SetColor(index, color, font)) Invalidate(TRUE);
}

BOOL CVkColorStatic2::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_segments.Reset(m_defaultColor, caption);
    return CStatic::Create(caption, style, rect, parent, id);
}

// Every label takes the theme's font, whatever the look generation.
void CVkColorStatic2::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    LOGFONTW description {};
    GetThemeFont(description, LabelFontEntry);
    int height = description.lfHeight;
    description.lfHeight = DpiScaleXInPlace(height);
    if (!m_labelFont) return;
    if (m_labelFont->GetSafeHandle()) m_labelFont->DeleteObject();
    m_labelFont->CreateFontIndirect(&description);
    SendMessage(WM_SETFONT, static_cast<WPARAM>(m_labelFont->GetSafeHandle().value), TRUE);
}

void CVkColorStatic2::OnPaint()
{
    const HFONT labelFont = m_labelFont ? HFONT(*m_labelFont) : HFONT();
    PaintSegments(*this, m_segments.Items(), labelFont, m_format, true, m_backColor);
}

void CVkColorStatic2::OnDestroy()
{
    delete m_labelFont;
    m_labelFont = nullptr;
    Default();
}

// ---- CVkColorStatic ----

IMPLEMENT_DYNAMIC(CVkColorStatic, CStatic)

BEGIN_MESSAGE_MAP(CVkColorStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

CVkColorStatic::CVkColorStatic() : m_backColor(CVKTCtrlConfig::m_sclrStaticBkColor)
{
    GetThemeColor(m_backColor, BackColorEntry);
}

void CVkColorStatic::SetText(int index, const std::wstring& text)
{
    if (m_segments.SetText(index, text)) Invalidate(TRUE);
}

void CVkColorStatic::GetText(int index, std::wstring& text) { m_segments.GetText(index, text); }

void CVkColorStatic::SetWindowTextW(const wchar_t* text) { SetWindowText(text); }

std::wstring CVkColorStatic::GetWindowTextW() { return WindowTextOf(*this); }

void CVkColorStatic::SetColorText(int index, COLORREF color, CFont* font)
{
    if (m_segments.SetColor(index, color, font)) Invalidate(TRUE);
}

BOOL CVkColorStatic::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_segments.Reset(m_defaultColor, caption);
    return CStatic::Create(caption, style, rect, parent, id);
}

// The default font is the window's, read at every paint.
void CVkColorStatic::OnPaint()
{
    PaintSegments(*this, m_segments.Items(), zrctrls::WindowFont(m_hWnd), static_cast<UINT>(m_format), false, m_backColor);
}
