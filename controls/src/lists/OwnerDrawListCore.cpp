#include "lists/OwnerDrawListCore.h"

#include <algorithm>

#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig.h"
#include "platform/wincaret.h"
#include "platform/windows.h"

namespace {

COLORREF OrWhite(COLORREF colour, COLORREF fallback) { return colour == 0 ? fallback : colour; }

}  // namespace

OwnerDrawListCore::OwnerDrawListCore(HDC dc, void* ownerWindow)
    : OwnerDrawListGeometry(static_cast<int>(22 * DpiFactorY()), static_cast<int>(22 * DpiFactorY())),
      owner(ownerWindow),
      windowDC(dc),
      title(dc),
      body(dc),
      image(dc),
      foot(dc),
      titleFont(CVKTCtrlConfig::m_shfTradeReportHeadText),
      contentFont(CVKTCtrlConfig::m_shfTradeReportContentText)
{
    for (HDC surface : { title.dc, body.dc, foot.dc }) SetROP2(surface, R2_XORPEN);
    rowBack = OrWhite(CVKTCtrlConfig::m_sclrListOddRowBack, 0xFFFFFF);
    altRowBack = OrWhite(CVKTCtrlConfig::m_sclrListEvenRowBack, 0xFFFFFF);
    headBack = OrWhite(CVKTCtrlConfig::m_scrlListHeadBack, 0xEBEBEB);
    headText = CVKTCtrlConfig::m_sclrListHeadText;
    selBack = OrWhite(CVKTCtrlConfig::m_scrlListRowSelBack, 0xF2EDD8);
    rowSplit = OrWhite(CVKTCtrlConfig::m_sclrListRowSplit, 0xECE5E2);
    headSplit = OrWhite(CVKTCtrlConfig::m_sclrListHeadSplit, 0xECE5E2);
    cellFrameColor = OrWhite(CVKTCtrlConfig::m_sclrListRowSplit, 0xE0E0E0);
    rowText = 0;
}

OwnerDrawListCore::~OwnerDrawListCore() { DeleteOwnedFonts(); }

void OwnerDrawListCore::Resize(int width, int height)
{
    if (width != client.right - client.left || height != client.bottom - client.top) {
        title.Resize(width, titleHeight);
        body.Resize(width, height);
        foot.Resize(width, footHeight);
    }
    client = { 0, 0, width, height };
}

void OwnerDrawListCore::SetTitleHeight(int h)
{
    titleHeight = h;
    title.Resize(client.right - client.left, h);
}

void OwnerDrawListCore::SetFootHeight(int h)
{
    footHeight = h;
    foot.Resize(client.right - client.left, h);
}

void OwnerDrawListCore::SetFonts(const wchar_t* titleFace, int titleHeightPx, int titleWeight,
                                 const wchar_t* contentFace, int contentHeight, int contentWeight)
{
    if (m_ownsFonts) return;
    titleFont = CreateFontW(titleHeightPx, 0, 0, 0, titleWeight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, titleFace);
    contentFont = CreateFontW(contentHeight, 0, 0, 0, contentWeight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, contentFace);
    m_ownsFonts = true;
}

void OwnerDrawListCore::UseSharedFont(HFONT font)
{
    DeleteOwnedFonts();
    titleFont = font;
    contentFont = font;
}

void OwnerDrawListCore::DeleteOwnedFonts()
{
    if (!m_ownsFonts) return;
    if (titleFont) DeleteObject(titleFont);
    if (contentFont) DeleteObject(contentFont);
    titleFont = contentFont = nullptr;
    m_ownsFonts = false;
}

int OwnerDrawListCore::SelectRowAt(int x, int y)
{
    if (y - client.top < titleHeight) {
        const int xx = x + hOffset - client.left;
        int border = 0;
        for (int c = 0; c < widths.GetSize(); ++c) {
            border += widths[c];
            if (std::abs(xx - border) < 3) {
                resizing = true;
                resizeColumn = c;
                SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                break;
            }
        }
        return -1;
    }
    const int row = RowAt(y);
    if (row >= 0) selectedRow = row;
    return row;
}

bool OwnerDrawListCore::TrackColumnResize(int x, int y, HWND window)
{
    const int xx = x + hOffset - client.left;
    if (resizing && resizeColumn >= 0 && resizeColumn < widths.GetSize()) {
        const int width = xx - ColumnLeft(resizeColumn);
        if (width > static_cast<int>(10 * DpiFactorX())) {
            widths[resizeColumn] = width;
            InvalidateRect(window, nullptr, TRUE);
        }
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return true;
    }
    if (y - client.top < titleHeight) {
        int border = 0;
        for (int c = 0; c < widths.GetSize(); ++c) {
            border += widths[c];
            if (xx > border - 3 && xx < border + 3) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                break;
            }
        }
    }
    return false;
}

void OwnerDrawListCore::EndColumnResize()
{
    resizing = false;
    resizeColumn = -1;
}

void OwnerDrawListCore::ApplyColorScheme(int scheme)
{
    using C = CVKTCtrlConfig;
    switch (scheme) {
    case 0:
        rowBack = C::m_sclrListOddRowBack, altRowBack = C::m_sclrListEvenRowBack, headBack = C::m_scrlListHeadBack;
        headText = C::m_sclrListHeadText, selBack = C::m_scrlListRowSelBack, rowSplit = C::m_sclrListRowSplit;
        headSplit = C::m_sclrListHeadSplit, cellFrameColor = C::m_sclrListRowSplit, rowText = C::m_sclrListRowText;
        break;
    case 6:
        rowBack = C::m_sclrListOddRowBack_s, altRowBack = C::m_sclrListEvenRowBack_s;
        headBack = C::m_scrlListHeadBack_s, headText = C::m_sclrListHeadText_s, selBack = C::m_scrlListRowSelBack_s;
        rowSplit = C::m_sclrListRowSplit_s, headSplit = C::m_sclrListHeadSplit_s;
        cellFrameColor = C::m_sclrListRowSplit_s, rowText = C::m_sclrListRowText_s;
        UseSharedFont(C::m_shfDefaultCW);
        break;
    case 100:
        rowBack = 0xFFFFFF, altRowBack = 0xF8F8F8, headBack = 0xF0F0F0, headText = 0x070707, selBack = 0xC8C8C8;
        rowSplit = headSplit = cellFrameColor = 0xDCDCDC, rowText = 0x070707;
        break;
    default:
        break;
    }
}

void OwnerDrawListCore::Paint()
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width < static_cast<int>(20 * DpiFactorX())) return;
    FillWith(body.dc, { 0, 0, width, height }, rowBack);
    FillWith(title.dc, { 0, 0, width, titleHeight }, headBack);
    FillWith(foot.dc, { 0, 0, width, footHeight }, rowBack);
    PaintTitle();
    FrameWith(title.dc, { client.left, client.top, client.left + client.right, client.top + titleHeight }, rowSplit);
    PaintRows(width);
    BitBlt(windowDC, client.left, client.top, client.right - client.left, titleHeight, title.dc, 0, 0, SRCCOPY);
    BitBlt(windowDC, client.left, client.top + titleHeight, client.right - client.left,
           client.bottom - client.top - titleHeight - footHeight, body.dc, 0, 0, SRCCOPY);
    PaintFoot();
}

void OwnerDrawListCore::PaintTitle()
{
    if (!headHook) return;
    HGDIOBJ oldFont = SelectObject(title.dc, titleFont);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 1, headSplit ^ headBack);
    HGDIOBJ oldPen = SelectObject(title.dc, pen);
    int x = client.left - hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        RECT rect { x, client.top, x + widths[c], client.top + titleHeight };
        if (std::find(customColumns.begin(), customColumns.end(), c) != customColumns.end())
            customTitleRects[c] = rect;
        MoveToEx(title.dc, x + widths[c], rect.top, nullptr);
        LineTo(title.dc, x + widths[c], rect.bottom);
        if (rect.right >= 0) headHook(title.dc, image.dc, static_cast<UINT>(c), rect, owner);
        x += widths[c];
    }
    SelectObject(title.dc, oldPen);
    DeleteObject(pen);
    SelectObject(title.dc, oldFont);
}

void OwnerDrawListCore::PaintRows(int width)
{
    HGDIOBJ oldFont = SelectObject(body.dc, titleFont);
    int y = -vOffset;
    if (rowCount == 0 && showEmptyText) {
        RECT rect { client.left, y, client.right, y + static_cast<int>(20 * DpiFactorY()) };
        DrawTextW(body.dc, emptyText.c_str(), static_cast<int>(emptyText.size()), &rect, DT_SINGLELINE | DT_VCENTER);
        rect.top -= 1;
        FrameWith(body.dc, rect, rowSplit);
    }
    for (int r = 0; r < rowCount; ++r) {
        if (y >= client.bottom - footHeight + rowHeight) break;
        const int h = RowHeight(r);
        RECT rowRect { client.left, y, client.right, y + h };
        if (y + h >= 0) {
            if (r == selectedRow) {
                FillWith(body.dc, rowRect, selBack);
            } else {
                if (alternateRows && (r & 1)) FillWith(body.dc, rowRect, altRowBack);
                if (rowHook) {
                    RECT hookRect { hOffset, y, hOffset + client.right - client.left, y + h };
                    rowHook(static_cast<UINT>(r), body.dc, &hookRect, owner);
                }
            }
            for (const auto& [column, title] : customTitleRects) {
                (void)column;
                FillWith(body.dc, { title.left + 2, y + 1, title.right - 1, y + h - 2 },
                         CVKTCtrlConfig::m_sclrListCustomColBack);
            }
            if (!cellFrameMode) FrameWith(body.dc, { client.left, y - 1, client.right, y + h }, rowSplit);
            int x = client.left - hOffset;
            for (int c = 0; c < widths.GetSize(); ++c) {
                const int w = widths[c];
                RECT cell { x, y, x + w, y + h };
                if (x < width && x + w >= 0) {
                    if (cellFrameMode) FrameWith(body.dc, { x, y - 1, x + w + 1, y + h }, cellFrameColor);
                    if (cellHook) cellHook(body.dc, c == 0, static_cast<UINT>(r), static_cast<UINT>(c), cell, owner);
                }
                x += w;
            }
        }
        y += h;
    }
    SelectObject(body.dc, oldFont);
}

void OwnerDrawListCore::PaintFoot()
{
    if (footHeight <= 0 || !footHook || footHeight + titleHeight >= client.bottom - client.top) return;
    HGDIOBJ oldFont = SelectObject(foot.dc, titleFont);
    int x = client.left - hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        RECT rect { x, 0, x + widths[c], footHeight };
        if (rect.right >= 0) footHook(foot.dc, image.dc, static_cast<UINT>(c), rect, owner);
        x += widths[c];
    }
    SelectObject(foot.dc, oldFont);
    BitBlt(windowDC, client.left, client.bottom - footHeight, client.right - client.left, footHeight, foot.dc, 0, 0,
           SRCCOPY);
}
