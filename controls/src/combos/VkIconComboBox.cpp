/*
 * Provides two owner-drawn combo boxes, one showing a picture beside each text and one showing
 * sample lines. CVkIconComboBox keeps its pictures in a map keyed by item index: AddBitmap and
 * InsertBitmap insert the text, WindowProc shifts the keys while that message is handled, and
 * Record then stores the new picture and updates the sizes that drawing relies on. CLineCombox
 * stores a number with each item, which DrawItem reads as a pen width or a pen style depending on
 * the kind set last.
 */
#include "controls/VkIconComboBox.h"

#include <algorithm>
#include <string>

#include "platform/afx/afxgdi.h"

namespace {

SIZE BitmapSize(const CBitmap* bitmap)
{
    BITMAP bm {};
    // A null or unattached bitmap leaves the structure zeroed and so measures 0 by 0.
    if (bitmap && bitmap->GetSafeHandle()) ::GetObjectW(HBITMAP(*bitmap), sizeof(bm), &bm);
    return SIZE { bm.bmWidth, bm.bmHeight };
}

std::wstring ItemText(HWND combo, int index)
{
    if (index < 0) return {};
    const LRESULT len = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // Covers both an empty text and CB_ERR, which is negative and must not reach the size
    // computation below.
    if (len <= 0) return {};
    std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void FillSolid(HDC dc, const RECT& box, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
}

}  // namespace

// ---- CVkIconComboBox -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVkIconComboBox, CComboBox)

void CVkIconComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    // CBS_HASSTRINGS is the style under which an owner-drawn combo keeps its item text, which
    // ItemText reads back for drawing.
    ModifyStyle(0, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS);
}

// The control handles the message first, because the shift needs to know whether it succeeded and,
// for an insertion, where the item landed. Working at message level also covers insertions and
// deletions sent directly to the window.
LRESULT CVkIconComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    // Pictures are keyed by item index: keep them on their items.
    if (message == CB_INSERTSTRING && result >= 0) {
        // Uses the returned index, since an insertion at -1 appends. Inserting at 1 turns keys 0
        // and 1 into 0 and 2, leaving 1 free for Record. A new map is built because shifting keys
        // in place could overwrite a neighbour.
        std::map<int, const CBitmap*> moved;
        for (const auto& [index, bitmap] : m_pictures) moved[index >= result ? index + 1 : index] = bitmap;
        m_pictures.swap(moved);
    } else if (message == CB_DELETESTRING && result != CB_ERR) {
        // The result of a deletion is the number of items left, so the index comes from wParam.
        // Deleting 0 drops its picture and moves key 1 to 0.
        const int gone = static_cast<int>(wParam);
        std::map<int, const CBitmap*> moved;
        for (const auto& [index, bitmap] : m_pictures)
            if (index != gone) moved[index > gone ? index - 1 : index] = bitmap;
        m_pictures.swap(moved);
    } else if (message == CB_RESETCONTENT) {
        m_pictures.clear();
    }
    return result;
}

void CVkIconComboBox::Record(int index, const CBitmap* bitmap)
{
    // Just the pointer is kept: the caller owns the bitmap and must keep it alive while the item
    // exists.
    m_pictures[index] = bitmap;
    const SIZE size = BitmapSize(bitmap);
    SetSize(size.cx, size.cy);
}

int CVkIconComboBox::AddBitmap(const CBitmap* bitmap, const wchar_t* text)
{
    // Inserting at the count appends even in a sorted combo, which AddString would not. The call
    // names CComboBox because this class's own InsertString refuses.
    const int index = CComboBox::InsertString(GetCount(), text);
    if (index == CB_ERR || index == CB_ERRSPACE) return index;
    Record(index, bitmap);
    return index;
}

int CVkIconComboBox::InsertBitmap(int index, const CBitmap* bitmap, const wchar_t* text)
{
    const int at = CComboBox::InsertString(index, text);
    if (at >= 0) Record(at, bitmap);
    return at;
}

// The picture map is adjusted in WindowProc when the resulting message arrives.
int CVkIconComboBox::DeleteString(UINT index) { return CComboBox::DeleteString(index); }

// Adding text without a picture is refused with -1, the value of CB_ERR; AddBitmap and
// InsertBitmap are the ways in.
int CVkIconComboBox::AddString(LPCWSTR) { return -1; }

int CVkIconComboBox::InsertString(int, LPCWSTR) { return -1; }

const CBitmap* CVkIconComboBox::BitmapOf(int index) const
{
    const auto found = m_pictures.find(index);
    return found == m_pictures.end() ? nullptr : found->second;
}

void CVkIconComboBox::SetSize(int width, int height)
{
    // The maxima grow but do not shrink when items are deleted. Every item gets the same height:
    // pictures 16 and 24 pixels tall make all rows 28.
    m_nMaxWidth = std::max(m_nMaxWidth, width);
    m_nMaxHeight = std::max(m_nMaxHeight, height);
    const int count = GetCount();
    for (int i = 0; i < count; ++i) SetItemHeight(i, static_cast<UINT>(m_nMaxHeight + 4));
}

void CVkIconComboBox::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    // During an insertion this runs before Record has counted the new picture; SetSize corrects
    // the row height afterwards.
    item->itemWidth = static_cast<UINT>(m_nMaxWidth + 2);
    item->itemHeight = static_cast<UINT>(m_nMaxHeight + 2);
}

void CVkIconComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    HDC dc = item->hDC;
    const bool whole = (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;
    // Selects a brush and pen of one colour, optionally fills the item with them, and returns the
    // undo step. Each caller must run that step, or both objects leak and stay selected in the DC.
    // It deselects before deleting, as GDI requires.
    auto paintWith = [&](COLORREF color, bool frame) {
        HBRUSH brush = ::CreateSolidBrush(color);
        HPEN pen = ::CreatePen(PS_SOLID, 1, color);
        const HGDIOBJ oldBrush = ::SelectObject(dc, brush);
        const HGDIOBJ oldPen = ::SelectObject(dc, pen);
        if (frame) ::Rectangle(dc, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
        return [=]() {
            ::SelectObject(dc, oldBrush);
            ::SelectObject(dc, oldPen);
            ::DeleteObject(brush);
            ::DeleteObject(pen);
        };
    };
    // A disabled control skips the fill and draws picture and text over what is already there.
    if (!IsWindowEnabled()) {
        auto restore = paintWith(RGB(192, 192, 192), false);
        OutputBitmap(item, false);
        restore();
    } else if (whole && (item->itemState & ODS_SELECTED)) {
        auto restore = paintWith(::GetSysColor(COLOR_HIGHLIGHT), true);
        ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
        ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        OutputBitmap(item, true);
        restore();
    } else if (whole) {
        auto restore = paintWith(::GetSysColor(COLOR_WINDOW), true);
        ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        OutputBitmap(item, false);
        restore();
    } else if (item->itemAction & ODA_FOCUS) {
        ::DrawFocusRect(dc, &item->rcItem);
    }
}

void CVkIconComboBox::OutputBitmap(LPDRAWITEMSTRUCT item, bool)
{
    const int index = static_cast<int>(item->itemID);
    const CBitmap* bitmap = BitmapOf(index);
    // An item without a usable picture shows no text either. This also ends the call for an item
    // ID of -1, which has no map entry.
    if (!bitmap || !bitmap->GetSafeHandle()) return;
    const SIZE size = BitmapSize(bitmap);
    const std::wstring text = ItemText(m_hWnd, index);
    const RECT& box = item->rcItem;
    const int height = box.bottom - box.top;
    HDC mem = ::CreateCompatibleDC(item->hDC);
    const HGDIOBJ old = ::SelectObject(mem, HBITMAP(*bitmap));
    if (!text.empty()) {
        ::BitBlt(item->hDC, box.left + 2, box.top + height / 2 - m_nMaxHeight / 2, size.cx, size.cy, mem, 0, 0, SRCCOPY);
        SIZE extent {};
        ::GetTextExtentPoint32W(item->hDC, text.c_str(), static_cast<int>(text.size()), &extent);
        // The list widens as items are drawn: a text 50 pixels wide with pictures up to 16 needs
        // 72. It keeps the largest width seen.
        m_nListWidth = std::max(m_nListWidth, static_cast<int>(extent.cx) + m_nMaxWidth + 6);
        // The text starts after the widest picture, not this item's own, so all texts line up in
        // one column.
        RECT textBox { box.left + m_nMaxWidth + 4, box.top, box.right, box.bottom };
        ::DrawTextW(item->hDC, text.c_str(), static_cast<int>(text.size()), &textBox, DT_SINGLELINE | DT_VCENTER);
        SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(m_nListWidth));
    } else {
        ::BitBlt(item->hDC, box.left + (box.right - box.left) / 2 - size.cx / 2, box.top + height / 2 - size.cy / 2, size.cx,
                 size.cy, mem, 0, 0, SRCCOPY);
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

// ---- CLineCombox ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CLineCombox, CComboBox)

int CLineCombox::AddLineStyles(int kind, int widths, int styles)
{
    // An unknown kind changes nothing. The return value is 1 for styles, while widths give -1 just
    // as an unknown kind does.
    if (kind != LineComboWidths && kind != LineComboStyles) return -1;
    const int count = kind == LineComboWidths ? widths : styles;
    for (int i = 0; i < count; ++i) {
        // Widths run through the odd numbers 1, 3, 5; styles use the GDI pen style numbers from 0
        // up.
        const int value = kind == LineComboWidths ? 2 * i + 1 : i;
        const int index = AddString((L"item" + std::to_wstring(i)).c_str());
        m_values.push_back(value);
        // The index from AddString is used rather than i, since a sorted combo may place the item
        // elsewhere.
        if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(value));
    }
    // One kind applies to the whole control, so a later call with the other kind changes how items
    // already present are drawn.
    m_nKind = kind;
    return kind == LineComboWidths ? -1 : 1;
}

void CLineCombox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (static_cast<int>(item->itemID) == -1) return;
    HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    ::SetTextColor(dc, selected ? (~::GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF) : ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, back);
    // The fill has to precede the focus rectangle, which is drawn by inverting pixels and would
    // otherwise be covered.
    FillSolid(dc, item->rcItem, back);
    if (item->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &item->rcItem);

    const int v = static_cast<int>(GetItemData(static_cast<int>(item->itemID)));
    LOGBRUSH brush { BS_SOLID, RGB(80, 80, 80), 0 };
    // The stored number is the pen style in a style list, drawn 2 pixels wide, and the pen width
    // in a width list, drawn solid.
    const DWORD style = PS_GEOMETRIC | PS_ENDCAP_SQUARE | (m_nKind == LineComboStyles ? static_cast<DWORD>(v) : PS_SOLID);
    const DWORD width = m_nKind == LineComboStyles ? 2u : static_cast<DWORD>(std::max(v, 0));
    // A style the geometric pen cannot make draws no line.
    HPEN pen = ::ExtCreatePen(style, width, &brush, 0, nullptr);
    if (!pen) return;
    const HGDIOBJ old = ::SelectObject(dc, pen);
    const int y = item->rcItem.top + (item->rcItem.bottom - item->rcItem.top - v) / 2;
    ::MoveToEx(dc, item->rcItem.left + 3, y, nullptr);
    ::LineTo(dc, item->rcItem.right - 3, y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}
