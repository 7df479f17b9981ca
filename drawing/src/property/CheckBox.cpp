#include "drawing/property/CheckBox.h"

#include "platform/afx/afxgdi.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(CheckBox, CButton)

BEGIN_MESSAGE_MAP(CheckBox, CButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr int BoxSize = 13;
constexpr COLORREF BoxFrame = RGB(112, 112, 112);
constexpr COLORREF Tick = RGB(40, 40, 40);

}  // namespace

// There is no visual manager here: a white box, framed, with a tick when checked.
void CheckBox::PaintGlyph(CDC& dc, const CRect& client)
{
    const int left = client.left + (GlyphWidth - BoxSize) / 2;
    const int top = client.top + (client.Height() - BoxSize) / 2;
    const CRect box(left, top, left + BoxSize, top + BoxSize);
    dc.FillSolidRect(&box, RGB(255, 255, 255));
    dc.Draw3dRect(&box, BoxFrame, BoxFrame);
    if (GetCheck() != BST_CHECKED) return;
    CPen pen(PS_SOLID, 2, Tick);
    CPen* const old = dc.SelectObject(&pen);
    dc.MoveTo(left + 3, top + 6);
    dc.LineTo(left + 5, top + 9);
    dc.LineTo(left + 10, top + 3);
    dc.SelectObject(old);
}

void CheckBox::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintGlyph(dc, client);
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) return;

    const COLORREF oldText = dc.SetTextColor(m_textColor);
    const COLORREF oldBack = dc.SetBkColor(m_backColor);
    CFont font;
    CFont* oldFont = nullptr;
    if (m_fontSize >= 1 && font.CreatePointFont(m_fontSize, L"宋体", &dc)) oldFont = dc.SelectObject(&font);
    const CSize extent = dc.GetTextExtent(text);
    CRect place(client.left + GlyphWidth, client.top + (client.Height() - extent.cy) / 2, client.right, client.bottom);
    dc.DrawText(text, &place, DT_LEFT | DT_TOP);
    if (oldFont) dc.SelectObject(oldFont);
    dc.SetBkColor(oldBack);
    dc.SetTextColor(oldText);
}

}  // namespace Veko::LineKit
