// OwnerDrawListCore: the window-less layout and drawing engine of the owner-drawn report list.
//
// On the shared geometry it keeps the foot height, the column resize, the colours and fonts and
// three memory surfaces (title, body, foot), paints the whole list into them in one pass through
// four hooks and copies them onto the window's DC. The title, body and foot surfaces mix pens
// with R2_XORPEN, so a pen of colour (c XOR background) shows as c on that background. UI
// thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "lists/OwnerDrawListGeometry.h"

class OwnerDrawListCore : public OwnerDrawListGeometry {
public:
    OwnerDrawListCore(HDC windowDC, void* owner);
    ~OwnerDrawListCore();
    OwnerDrawListCore(const OwnerDrawListCore&) = delete;
    OwnerDrawListCore& operator=(const OwnerDrawListCore&) = delete;

    void Resize(int width, int height);
    void SetTitleHeight(int h);
    void SetFootHeight(int h);
    void SetFonts(const wchar_t* titleFace, int titleHeight, int titleWeight, const wchar_t* contentFace,
                  int contentHeight, int contentWeight);
    // The theme's fonts in place of owned ones (scheme 6).
    void UseSharedFont(HFONT font);

    // Over the title, arms a column resize on a border; below it, selects the row.
    int SelectRowAt(int x, int y);
    bool TrackColumnResize(int x, int y, HWND window);
    void EndColumnResize();
    void ApplyColorScheme(int scheme);
    void Paint();

    void* owner { nullptr };
    int footHeight { 0 };
    bool resizing { false };
    int resizeColumn { -1 };
    bool cellFrameMode { false };
    bool alternateRows { false };
    COLORREF cellFrameColor { 0 };

    HDC windowDC { nullptr };
    OwnerDrawSurface title;
    OwnerDrawSurface body;
    OwnerDrawSurface image;  // a spare surface for the title and foot hooks
    OwnerDrawSurface foot;

    HFONT titleFont { nullptr };
    HFONT contentFont { nullptr };

    COLORREF rowBack { 0 }, altRowBack { 0 }, selBack { 0 }, headBack { 0 }, headText { 0 }, rowSplit { 0 },
        headSplit { 0 }, rowText { 0 };

    std::vector<int> customColumns;
    std::map<int, RECT> customTitleRects;
    std::wstring emptyText;
    bool showEmptyText { false };

    HeadHook headHook { nullptr };
    HeadHook footHook { nullptr };
    CellHook cellHook { nullptr };
    RowHook rowHook { nullptr };

private:
    void DeleteOwnedFonts();
    void PaintTitle();
    void PaintRows(int width);
    void PaintFoot();

    bool m_ownsFonts { false };
};
