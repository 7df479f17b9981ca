// CDrawCustomToolBar: the floating drawing toolbar (dialog template 3200). Its tool buttons come
// from "LineKit/dtToolBar.json" (ToolBarConfig.h) and the pictures of LineKit's skin folder: one
// button per group, an arrow with a menu for a group of several items. Every choice becomes a
// tool name handed to LineKitMgr::SetOperator; the toolbar keeps which items are checked, the
// current tool, the pen (colour button, width and style boxes), the keep-pen-style box and the
// anchor-snap option, and posts 10000859 {"PanelShow": …} after each choice. The pen options are
// read at creation and written when the window is destroyed.
//
// User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/property/CheckBox.h"
#include "drawing/property/LineCombox.h"
#include "drawing/toolbar/BmpButton.h"
#include "drawing/toolbar/SkinButton.h"
#include "drawing/toolbar/SkinColorButton.h"
#include "drawing/toolbar/ToolBarConfig.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxtooltip.h"
#include "sdk/core/Handle.h"
#include "sdk/window/ContentWindowI.h"

namespace Gdiplus {
class Bitmap;
}

namespace Veko::LineKit {

inline constexpr UINT DrawToolBarTemplate = 3200;

class CDrawCustomToolBar : public CDialogEx {
    DECLARE_DYNAMIC(CDrawCustomToolBar)
public:
    // Control ids.
    static constexpr UINT FoldLineId = 3202;
    static constexpr UINT FoldButtonId = 3203;
    static constexpr UINT ColorLabelId = 3106;
    static constexpr UINT WidthLabelId = 3105;
    static constexpr UINT StyleLabelId = 3104;
    static constexpr UINT SnapBoxId = 3110;
    static constexpr UINT KeepStyleBoxId = 3111;
    static constexpr UINT WidthBoxId = 11001;
    static constexpr UINT StyleBoxId = 11002;
    static constexpr UINT ColorButtonId = 12000;
    static constexpr UINT MainButtonBase = 10000;
    static constexpr UINT ArrowButtonBase = 5000;
    static constexpr UINT MenuItemBase = 4000;
    // The pen colour without an option, 0x00BBGGRR (red 226, green 113, blue 0).
    static constexpr COLORREF DefaultPenColor = 29154;

    CDrawCustomToolBar();
    ~CDrawCustomToolBar() override;

    // The hidden pop-up, owned by `owner` (none: no owner).
    BOOL Create(CWnd* owner);
    void SetContentWindow(Utility::Handle<Interface::ContentWindowI> window) { m_contentWindow = std::move(window); }

    // SetOperator with the current tool; the current tool.
    std::wstring ApplyCurrentTool();
    // After a drawing operation, a one-shot command or a hide: unless keep-pen, erase or hide is
    // checked, the given tool (or "PickEntity") becomes current; the current tool.
    std::wstring EndOperation(const std::wstring& tool);
    // Colour 0xRRGGBB, width 2 × selection + 1, style the style box's selection.
    void GetCurrentPen(int& color, int& width, int& style) const;
    bool IsKeepPenStyle() const;

    // What the buttons stand for, for the content window and tests.
    const std::wstring& CurrentTool() const { return m_currentTool; }
    bool IsChecked(const std::wstring& id) const;
    std::size_t GroupCount() const { return m_groups.size(); }
    const std::wstring& CurrentItem(std::size_t group) const { return m_currentItems[group]; }
    CSkinButton* MainButton(std::size_t group) const;
    CSkinButton* ArrowButton(std::size_t group) const;
    std::wstring TipOf(std::size_t group) const;
    Gdiplus::Bitmap* ButtonImage(const std::wstring& id) const;
    CSkinColorButton& ColorButton() { return m_colorButton; }
    CLineCombox& WidthBox() { return m_widthBox; }
    CLineCombox& StyleBox() { return m_styleBox; }
    CheckBox& SnapBox() { return m_snapBox; }
    bool IsFolded() const { return m_folded; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnBmpButtonClick(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFold();
    afx_msg void OnSnap();
    afx_msg void OnPenBox();

private:
    void LoadPictures();
    void CreateButtons();
    void CreatePenPickers();
    void RegisterTips();
    void OnMainButton(std::size_t group);
    void OnArrowButton(std::size_t group);
    void OnMenuItem(std::size_t item);
    void Check(const std::wstring& id, bool checked);
    // The last checked id in key order that is not "保持画笔"; empty when none.
    std::wstring LastChecked() const;
    void PostPanelShow() const;
    void ResetArrows();
    void ApplyPenToSelection();
    bool OneShot(const std::wstring& tool) const;
    void ShowGroupImage(std::size_t group);

    std::vector<ToolBarGroup> m_groups;
    std::vector<std::wstring> m_currentItems;
    std::map<std::wstring, bool> m_checked;
    std::map<std::wstring, std::unique_ptr<Gdiplus::Bitmap>> m_buttonImages;
    std::unique_ptr<Gdiplus::Bitmap> m_arrowImage;
    std::map<std::wstring, HBITMAP> m_menuPictures;
    std::vector<std::unique_ptr<CSkinButton>> m_mainButtons;
    std::vector<std::unique_ptr<CSkinButton>> m_arrowButtons;
    std::wstring m_currentTool { L"PickEntity" };
    // The boxes' selections as last chosen: the boxes go before the window's destroy handler.
    int m_widthSelection { 0 };
    int m_styleSelection { 0 };
    std::size_t m_openGroup { 0 };
    bool m_folded { false };
    SIZE m_fullSize {};
    SIZE m_foldedSize {};
    bool m_sizesTaken { false };
    std::wstring m_skinFolder;

    CToolTipCtrl m_tips;
    CSkinColorButton m_colorButton;
    CLineCombox m_widthBox;
    CLineCombox m_styleBox;
    CheckBox m_snapBox;
    CheckBox m_keepStyleBox;
    CBmpButton m_closeButton;
    CMFCButton m_foldButton;
    CRect m_titleStrip;
    CBrush m_background;
    CFont m_font;
    HCURSOR m_moveCursor {};
    HCURSOR m_arrowCursor {};
    Utility::Handle<Interface::ContentWindowI> m_contentWindow;

    DECLARE_MESSAGE_MAP()
};

}  // namespace Veko::LineKit
