/*
 * Provides a list box with a coloured border and an owner-drawn one that shows an icon beside each
 * text. The icon list keeps the image index in the item data: Tagged and SetItemImage write it and
 * DrawItem reads it back. Changes of focus or image repaint the whole control at once.
 */
#include "controls/VkListBox.h"

#include <string>

#include "controls/VKTCtrlConfig.h"

namespace {

// The list box style that asks for tab stops (Windows' LBS_USETABSTOPS).
constexpr DWORD UseTabStops = 0x0080;

// Each tab becomes the spaces up to the next stop, every eight characters.
std::wstring ExpandTabs(const CString& text)
{
    std::wstring out;
    for (const wchar_t* c = text.GetString(); *c; ++c) {
        // The column is counted in characters, so after "ab" a tab adds 8 - 2 = 6 spaces, and at
        // column 8 it adds a full eight.
        if (*c == L'\t') out.append(8 - out.size() % 8, L' ');
        else out += *c;
    }
    return out;
}

}  // namespace

// ---- Bordered list box ----

BEGIN_MESSAGE_MAP(CVkListBox, CListBox)
ON_WM_NCPAINT()
END_MESSAGE_MAP()

void CVkListBox::OnNcPaint()
{
    // The default painting comes first, otherwise it would cover the border.
    Default();
    CRect window;
    GetWindowRect(&window);
    CWindowDC dc(this);
    CBrush border(CVKTCtrlConfig::m_sclrBorder);
    CRect frame(0, 0, window.Width(), window.Height());
    dc.FrameRect(&frame, &border);
}

// ---- Icon list box ----

IMPLEMENT_DYNAMIC(CVkIconListBox, CListBox)

BEGIN_MESSAGE_MAP(CVkIconListBox, CListBox)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

int CVkIconListBox::Tagged(int index, int image)
{
    // A negative index is the list box's error result and has no item to tag. The signed cast lets
    // an image of -1 survive the trip through the unsigned item data.
    if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(image)));
    return index;
}

int CVkIconListBox::AddString(const wchar_t* text, int image) { return Tagged(CListBox::AddString(text), image); }

int CVkIconListBox::InsertString(int index, const wchar_t* text, int image)
{
    return Tagged(CListBox::InsertString(index, text), image);
}

// RDW_UPDATENOW paints before the call returns instead of waiting for the next WM_PAINT.
void CVkIconListBox::RedrawAll() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void CVkIconListBox::SetItemImage(int index, int image)
{
    SetItemData(index, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(image)));
    RedrawAll();
}

void CVkIconListBox::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    if (measure) measure->itemHeight = ItemHeight;
}

void CVkIconListBox::OnSetFocus(CWnd*)
{
    Default();
    RedrawAll();
}

void CVkIconListBox::OnKillFocus(CWnd*)
{
    Default();
    RedrawAll();
}

void CVkIconListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const int index = static_cast<int>(item->itemID);
    // An empty list box asks for drawing with item -1. There is no text to fetch then, so at most
    // the focus rectangle is drawn.
    if (index < 0 || item->itemID == static_cast<UINT>(-1)) {
        if (item->itemAction & ODA_FOCUS) dc->DrawFocusRect(&item->rcItem);
        return;
    }
    CRect fill(item->rcItem);
    CRect text(item->rcItem);
    if (m_pImageList) {
        // The highlight starts right of the icon strip, so selecting an item does not colour
        // behind its image.
        fill.left += ImageWidth;
        text.left += ImageWidth;
    }
    text.top += 2;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    if (selected && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) dc->FillSolidRect(&fill, ::GetSysColor(COLOR_HIGHLIGHT));
    else if (!selected && (item->itemAction & ODA_SELECT)) dc->FillSolidRect(&fill, ::GetSysColor(COLOR_WINDOW));
    // DrawFocusRect inverts pixels, so the second call for the same rectangle removes it. Focus
    // gained and lost can therefore share this line.
    if (item->itemAction & ODA_FOCUS) dc->DrawFocusRect(&item->rcItem);

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF colour = ::GetSysColor(COLOR_WINDOWTEXT);
    // Selection wins over the disabled state when the text colour is chosen.
    if (selected) colour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    else if (item->itemState & ODS_DISABLED) colour = ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF oldText = dc->SetTextColor(colour);
    const int image = static_cast<int>(static_cast<std::intptr_t>(item->itemData));
    if (m_pImageList && image != -1) m_pImageList->Draw(dc, image, CPoint(item->rcItem.left, item->rcItem.top), ILD_NORMAL);

    CString label;
    GetText(index, label);
    const std::wstring shown = (GetStyle() & UseTabStops) ? ExpandTabs(label) : std::wstring(label.GetString());
    const UINT format = DT_SINGLELINE | DT_VCENTER;
    // Measuring first resizes the rectangle to the text, so the second call draws from its left
    // and top edge and a long label is not cut at the item's right edge.
    dc->DrawText(shown.c_str(), -1, &text, format | DT_CALCRECT);
    dc->DrawText(shown.c_str(), -1, &text, format);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}
