// CVKColorTab: a flat tab strip without a window of its own, painted onto its host: text tabs
// packed from the left and text buttons packed from the right, in the desktop page's or the
// trade window's theme colours. The host forwards its mouse events and calls Draw when it
// paints; each tab is known by the key of its ColorTabData record. UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

struct ColorTabData;

class ZRCTRLS_API CVKColorTab {
public:
    // Style bits: a filled selected tab with a bar under it; right tabs drawn as framed buttons.
    static constexpr DWORD SelectionLook = 1;
    static constexpr DWORD FramedButtons = 2;

    explicit CVKColorTab(CWnd* host);
    ~CVKColorTab();
    CVKColorTab(const CVKColorTab&) = delete;
    CVKColorTab& operator=(const CVKColorTab&) = delete;

    // A left tab.
    void AddItemText(const wchar_t* text, const wchar_t* key);
    // The caller's record with its text set; the strip owns it from now on.
    void AddItemText(const wchar_t* text, ColorTabData* data);
    // Null for a bad index.
    const ColorTabData* GetItemData(int index) const;
    // The first tab with this key and, when `text` is not empty, this caption; -1 when none.
    void Select(const wchar_t* key, const wchar_t* text);
    int GetSelected() const { return m_nSelected; }
    int GetHover() const { return m_nHover; }
    void Clear();
    void ClearLeftTabs();
    void ClearRightTabs();
    long GetLeftTabCounts() const;
    long GetLeftTabWidth() const;
    long GetLeftTabWidth(long index) const;

    // An empty rectangle stands for the host's client rectangle; either way the strip is
    // GetHeight() high from its top.
    void SetRect(CRect& rect) { m_rcStrip = rect; }
    CRect GetRect() const;
    void SetHeight(int height) { m_nHeight = height; }
    int GetHeight() const { return m_nHeight; }
    void SetEmbedCWFlag(bool embedded) { m_bEmbedCW = embedded; }
    void SetLeftTabMargin(long margin) { m_nLeftMargin = margin; }
    void SetRightTabMargin(long margin) { m_nRightMargin = margin; }
    void AddStytle(int style) { m_dwStyle |= static_cast<DWORD>(style); }
    void OnLoadTheme();

    void Draw();
    void DrawItem(int index);

    void OnMouseMove(CPoint point);
    // The tab under the point, -1 outside the strip or when the cursor is over another window.
    int OnLeftUp(CPoint point);
    void OnLeftDown(CPoint) {}
    void OnMouseLeave();
    BOOL PtInRect(CPoint point) const;
    void ReLayout() {}

private:
    bool IsSkipped(const ColorTabData& tab) const;
    bool IsStripSet() const { return !CRect(m_rcStrip).IsRectNull(); }
    void DrawItem(HDC dc, int index);
    void DrawTabText(HDC dc, int index, const RECT& rect);
    void DrawTabLines(HDC dc, int index, const RECT& rect);
    int TabAt(POINT point) const;
    void MakeFont();

    std::vector<std::unique_ptr<ColorTabData>> m_vecTabs;
    CWnd* m_pHost;
    RECT m_rcStrip {};
    int m_nHeight { 0 };
    HPEN m_penLine {};
    int m_nHover { -1 };
    int m_nSelected { 0 };
    COLORREF m_clrText { RGB(0, 0, 0) };
    COLORREF m_clrSelText { RGB(225, 79, 33) };
    COLORREF m_clrHoverText { RGB(225, 79, 33) };
    COLORREF m_clrBack { RGB(240, 240, 240) };
    COLORREF m_clrUnderline { RGB(233, 106, 56) };
    COLORREF m_clrSelBack { RGB(240, 240, 240) };
    COLORREF m_clrButtonFrame { RGB(160, 160, 160) };
    HFONT m_font {};
    DWORD m_dwStyle { 0 };
    long m_nLeftMargin { 14 };
    long m_nRightMargin { 10 };
    int m_nLeftEnd { 0 };
    bool m_bEmbedCW { false };
};
