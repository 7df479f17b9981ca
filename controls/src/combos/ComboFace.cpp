/*
 * Keeps colours for three looks and the GDI objects made from them, for a combo box to paint with.
 * The owner turns its mouse or item state into a look through StateLook or ItemLook, then uses
 * that look to fill, to pick a text colour and to answer its children's colour requests. The
 * brushes and the memory surface belong to the object, so callers use the handles without deleting
 * them.
 */
#include "combos/ComboFace.h"

#include "common/ControlWindow.h"
#include "platform/afx/afxcmd.h"
#include "platform/afx/afxgdi.h"
#include "statics/LabelPaint.h"

namespace zrctrls {

ComboFace::ComboFace(COLORREF back, COLORREF text) : m_back { back, back, back }, m_text { text, text, text } {}

ComboFace::~ComboFace()
{
    ReleaseSurface();
    for (HBRUSH b : { m_brNormal, m_brOver, m_brWindowText })
        if (b) ::DeleteObject(b);
}

void ComboFace::SetBack(COLORREF normal, COLORREF over, COLORREF pressed)
{
    m_back[Normal] = normal;
    m_back[Over] = over;
    m_back[Pressed] = pressed;
    ReplaceSolidBrush(m_brNormal, normal);
    ReplaceSolidBrush(m_brOver, over);
    ReplaceSolidBrush(m_brWindowText, ::GetSysColor(COLOR_WINDOWTEXT));
}

void ComboFace::SetText(COLORREF normal, COLORREF over, COLORREF pressed)
{
    m_text[Normal] = normal;
    m_text[Over] = over;
    m_text[Pressed] = pressed;
}

ComboFace::Look ComboFace::StateLook(bool hover, bool pressed)
{
    if (!hover) return Normal;
    return pressed ? Pressed : Over;
}

// Focus is tested first: an item both focused and selected gets Over, and Pressed is left for one
// selected without focus.
ComboFace::Look ComboFace::ItemLook(UINT itemState)
{
    if (itemState & ODS_FOCUS) return Over;
    if (itemState & ODS_SELECTED) return Pressed;
    return Normal;
}

void ComboFace::Fill(HDC dc, const RECT& box, Look look) const { FillSolid(dc, box, m_back[look]); }

void ComboFace::MakeMissingBrushes()
{
    // A child may ask before the owner set any colour.
    if (!m_brNormal) ReplaceSolidBrush(m_brNormal, m_back[Normal]);
    if (!m_brOver) ReplaceSolidBrush(m_brOver, m_back[Over]);
    if (!m_brWindowText) ReplaceSolidBrush(m_brWindowText, ::GetSysColor(COLOR_WINDOWTEXT));
}

std::optional<HBRUSH> ComboFace::ChildBrush(CDC* dc, UINT type, CFont& font, bool enabled, Look editLook, bool editText)
{
    if (type != CTLCOLOR_STATIC && type != CTLCOLOR_EDIT && type != CTLCOLOR_LISTBOX) return std::nullopt;
    MakeMissingBrushes();
    if (type == CTLCOLOR_LISTBOX) return m_brNormal;
    if (font.GetSafeHandle()) dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    // Windows also sends the static request for a disabled or read-only edit, so `enabled` tells
    // the two apart.
    if (type == CTLCOLOR_STATIC) {
        if (!enabled) {
            dc->SetBkColor(m_back[Normal]);
            return m_brNormal;
        }
        dc->SetBkColor(::GetSysColor(COLOR_WINDOWTEXT));
        return m_brWindowText;
    }
    dc->SetBkColor(m_back[editLook]);
    if (editText) dc->SetTextColor(m_text[editLook]);
    return editLook == Normal ? m_brNormal : m_brOver;
}

HDC ComboFace::MakeSurface(HDC like, int width, int height)
{
    ReleaseSurface();
    m_memDC = ::CreateCompatibleDC(like);
    // Made from `like`, because a new memory DC holds a monochrome bitmap and would yield a
    // monochrome surface.
    m_memBitmap = ::CreateCompatibleBitmap(like, width, height);
    m_oldBitmap = ::SelectObject(m_memDC, m_memBitmap);
    return m_memDC;
}

void ComboFace::ReleaseSurface()
{
    // A bitmap can't be deleted while selected into a DC, so the old one goes back first.
    if (m_memDC) {
        ::SelectObject(m_memDC, m_oldBitmap);
        ::DeleteDC(m_memDC);
    }
    if (m_memBitmap) ::DeleteObject(m_memBitmap);
    m_memDC = HDC();
    m_memBitmap = HBITMAP();
}

}  // namespace zrctrls
