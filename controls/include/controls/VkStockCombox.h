// Contract input combo boxes. The user picks an instrument code by walking a cascade of lists
// (group, sub-group, code) or by typing part of a code, which fills the list with the matching
// codes. CVkStockCombox2 is the second generation (owner-drawn colours, prefix order of the
// matches); CVkStockCombox the first. The owner fills the tables, creates the control with a
// drop-down style and reads the picked code with GetWindowText. UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"

namespace Gdiplus {
class Image;
}
namespace zrctrls {
class ComboFace;
struct StockTables;
}

// Posted to the control to put the remembered text back once a cascade pick has settled.
inline constexpr UINT StockComboRestoreText2 = 40127;
inline constexpr UINT StockComboRestoreText1 = 5153;

// Pick states of the contract combo boxes.
enum StockPickState : int {
    StockPickNone = 0,
    StockPickPressed = 1,
    StockPickSecond = 2,
    StockPickThird = 3,
    StockPickTyping = 99,
};

// What both generations share: the tables, the cascade and the type-ahead.
class ZRCTRLS_API CVkStockComboBase : public CComboBox {
    DECLARE_DYNAMIC(CVkStockComboBase)
public:
    using Names = std::map<std::wstring, std::wstring>;
    using Lists = std::map<std::wstring, std::vector<std::wstring>>;

    ~CVkStockComboBase() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetLevel1(Names level1);
    void SetLevel2(Lists level2);
    void SetLevel3(Lists level3);
    void SetLevel4(Lists level4);
    void Clear();

    int GetPickState() const { return m_nPickState; }
    const std::wstring& GetRememberedText() const { return m_strRemembered; }
    afx_msg LRESULT OnSetComboxText(WPARAM wParam, LPARAM lParam);

protected:
    CVkStockComboBase(bool secondGeneration, HFONT font);

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    void OnCbnDropdown();
    BOOL OnCbnSelChange();
    BOOL OnCbnEditChange();
    DECLARE_MESSAGE_MAP()

    void SendFontToList();
    void FillList(const std::vector<std::wstring>& entries, bool insert);
    UINT RestoreMessage() const { return m_bSecond ? StockComboRestoreText2 : StockComboRestoreText1; }

    bool m_bSecond;
    CFont m_font;
    std::unique_ptr<zrctrls::StockTables> m_tables;
    std::wstring m_strRemembered;
    int m_nPickState { StockPickNone };
};

class ZRCTRLS_API CVkStockCombox2 : public CVkStockComboBase {
    DECLARE_DYNAMIC(CVkStockCombox2)
public:
    CVkStockCombox2();
    ~CVkStockCombox2() override;

    void SetBtnImage(Gdiplus::Image* image, int frames);
    void SetBackClr(COLORREF normal, COLORREF focused, COLORREF selected, COLORREF unused);
    void SetTextClr(COLORREF normal, COLORREF focused, COLORREF selected, COLORREF unused);
    void SetFrameColor(COLORREF color) { m_clrFrame = color; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnCbnEditsetFocus();
    DECLARE_MESSAGE_MAP()

    bool OwnerDrawn() const;

    COLORREF m_clrFrame;
    // Colours of the normal, focused and selected items, the children's brushes and the paint
    // surface.
    std::unique_ptr<zrctrls::ComboFace> m_face;
    Gdiplus::Image* m_pBtnImage { nullptr };
    int m_nBtnFrames { 0 };
};

class ZRCTRLS_API CVkStockCombox : public CVkStockComboBase {
    DECLARE_DYNAMIC(CVkStockCombox)
public:
    CVkStockCombox();

    void SetBackColor(COLORREF color);
    void SetTextColor(COLORREF color) { m_clrText = color; }

protected:
    afx_msg void OnPaint();
    afx_msg HBRUSH CtlColor(CDC* dc, UINT type);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    DECLARE_MESSAGE_MAP()

    COLORREF m_clrText;
    COLORREF m_clrBack;
    CBrush m_brBack;
};
