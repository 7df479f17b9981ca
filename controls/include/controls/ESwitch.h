// CESwitch: a one-line switch bar without a window of its own, painted into its host's device
// context: text items of which one is selected (with scroll arrows at the left when they do
// not fit) and text buttons packed from the right, some of them two-state toggles. The host
// forwards mouse events in its client coordinates and reads back what was hit. Fixed colours
// and fonts. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/EArray.h"
#include "platform/wingdi.h"

// An item, or a right-hand button (dwValue then its toggle state, byType 1 a toggle).
struct ESwitchItem {
    std::wstring strText;
    DWORD dwValue { 0 };
    BYTE byType { 0 };
    int nWidth { 0 };
    DWORD dwData { 0 };
};

class ZRCTRLS_API CESwitch {
public:
    // Item types: always bold, bold when selected; others are normal.
    static constexpr BYTE BoldItem = 1;
    static constexpr BYTE BoldWhenSelected = 2;
    static constexpr BYTE ToggleButton = 1;
    // What OnLButtonDown answers when no item was chosen.
    static constexpr int NoItem = -2;

    explicit CESwitch(HDC target);
    ~CESwitch();
    CESwitch(const CESwitch&) = delete;
    CESwitch& operator=(const CESwitch&) = delete;

    void OnSize(RECT& rect);
    void AddItem(const wchar_t* text, DWORD data, BYTE type);
    void RemoveAll();
    void AdditionalButton(const wchar_t* text, int width, DWORD state, DWORD data, BYTE type);
    void RemoveAdditionButton();

    // Selects the first item with this data (-1 when none) and repaints.
    void SetCurSel(int data);
    void _SetCurSel(int index);
    // The selection clamped into the items, and stored so; 0 without items.
    int GetCurSel();
    int GetCurSelEx() const { return m_nCurSel; }
    int GetCount() const { return static_cast<int>(m_vecItems.size()); }
    // -1, respectively 0, for a bad index.
    int GetItemData(int index) const;
    DWORD GetAdditionalItemDataEx(int index) const;
    // The button's rectangle of the last paint in host coordinates.
    RECT GetButtonRect(int index) const;
    // The host's fonts, not owned; without both the bar makes its own for each paint.
    void SetFont(HFONT normal, HFONT bold);
    void SetFrameByRect(int frameAll) { m_bFrameAll = frameAll; }

    void OnPaint();
    // The chosen item's index, or NoItem (outside, on an arrow, or on no item).
    int OnLButtonDown(POINT point);
    // The data of the button under the point, -1 when none; toggles flip, others reset.
    int IsInRightButton(POINT point);
    int IsInLeftButton(POINT point);
    void OnMouseMove(POINT point);

private:
    struct PaintTools;
    POINT ToBar(POINT point) const;
    bool ArrowsNeeded(HDC dc, const PaintTools& tools, int room) const;
    int DrawItems(HDC dc, const PaintTools& tools, int x, int room);
    void DrawArrows(HDC dc, int reached);
    void DrawButtons(HDC dc, const PaintTools& tools);
    int HitButton(POINT barPoint) const;

    RECT m_rc {};
    std::vector<ESwitchItem> m_vecItems;
    EArray<RECT> m_arrItemRects;
    std::vector<ESwitchItem> m_vecButtons;
    EArray<RECT> m_arrButtonRects;
    HDC m_hdcTarget;
    int m_nCurSel { -1 };
    RECT m_rcArrowL {};
    RECT m_rcArrowR {};
    HDC m_hdcMem {};
    HBITMAP m_hbmMem {};
    HGDIOBJ m_hbmOld {};
    int m_nFirstItem { 0 };
    int m_nEndItem { 0 };
    int m_nHotButton { -1 };
    int m_bFrameAll { 0 };
    HFONT m_hFont {};
    HFONT m_hFontBold {};
    COLORREF m_clrText { RGB(7, 59, 96) };
};

