// The strip of text buttons across the top of the multi-stock and multi-cycle combined chart
// windows: a paging hint at the left and, right-aligned, framed buttons that open the cycle or
// layout drop-down, run an instruction or call a function of the owner's window. It also opens
// the block menu when the owner's window asks for it (window message 20003).
//
// The owner sets itself with SetOwner before the window is made and calls RefreshButtons when
// its window's type, page or layout changes. User-interface thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "charts/buttonbar/ButtonBarOwner.h"
#include "charts/menu/MenuWnd.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

struct MarketTreeNode;

namespace zrgraph {

inline constexpr UINT ButtonBarTemplateId = 3032;
// Posted to the bar's parent when the left button goes down on the bar.
inline constexpr UINT ButtonBarPressedMsg = 10000;
// Posted to the bar by the block menu: wParam the chosen item's id.
inline constexpr UINT ButtonBarBlockChosenMsg = 10002;
// Opens the block menu at a screen point (wParam x, lParam y).
inline constexpr UINT ButtonBarShowBlockMenuMsg = 20003;
// Block-menu ids start after this.
inline constexpr int FirstBlockItemId = 20000;
// The market-tree and menu walks stop this deep.
inline constexpr int BlockMenuMaxDepth = 64;

struct BarButton {
    static constexpr std::uint32_t Hot = 0x10;
    static constexpr std::uint32_t Hidden = 0x10000;
    static constexpr std::uint32_t DropDown = 0x100000;

    std::uint32_t flags { 0 };
    int width { 0 };  // text width plus the button margin
    std::wstring text;
    RECT rect {};         // client coordinates
    std::wstring action;  // JSON text; action buttons only
};

class CDlgButtonBar : public CDialogEx {
public:
    CDlgButtonBar();
    ~CDlgButtonBar() override;

    void SetOwner(ButtonBarOwner* owner) { m_owner = owner; }
    // Creates the window from template 3032 as a child of `parent`.
    BOOL Create(CWnd* parent);
    BOOL DestroyWindow() override;

    // The texts that follow the window's type and layout; repaints the strip.
    void RefreshButtons();
    // The owner marks the block menu stale when the custom blocks change.
    void SetBlockMenuStale() { m_blockMenuStale = true; }

    // The block menu's description and its item makers.
    void ExpandMenuCalls(Json::Value& node, int depth = 0);
    Json::Value BuildBlockCategory(const std::wstring& key, const std::wstring& value, const std::wstring& title);
    Json::Value TreeNodeToMenuItem(const MarketTreeNode& node, int depth = 0);
    Json::Value MakeBlockMenuItem(const std::wstring& name, const std::wstring& blockId);
    void AppendMenuItems(int parentId, const Json::Value& item, int depth = 0);

    // The menus' callbacks: every click closes the menu; a chosen drop-down item runs on the
    // owner's window, a chosen block item is posted to the bar. Both are told id 0 when the
    // menu closed without a choice.
    static void MenuCloseOnClick(int id, int data, bool* close);
    static void DropDownMenuChosen(int id, CDlgButtonBar* bar);
    static void BlockMenuChosen(int id, CDlgButtonBar* bar);

    // The paging hint drawn at the left; empty without the owner's window or its pages.
    std::wstring PageHint() const;

    const std::vector<BarButton>& GetButtons() const { return m_buttons; }
    int GetButtonsWidth() const { return m_buttonsWidth; }
    CMenuWnd& GetCommandMenu() { return m_commandMenu; }
    CMenuWnd& GetBlockMenu() { return m_blockMenu; }
    const Json::Value& GetBlockMenuDescription() const { return m_blockMenuDesc; }
    const std::map<std::wstring, std::wstring>& GetBlockIds() const { return m_blockIds; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnShowBlockMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBlockItemChosen(WPARAM wParam, LPARAM lParam);
    // Dialog keys (Enter, Esc) do not close the bar.
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    void BuildButtons();
    // The strip from the client's left to the last button's right edge, bar height high.
    void InvalidateStrip();
    void OpenDropDown(const BarButton& button);
    // False after "UndoCW": the bar is not touched again.
    bool RunAction(const BarButton& button);
    void SetLayoutButtonText(size_t index);

    ButtonBarOwner* m_owner { nullptr };
    CMenuWnd m_commandMenu { 0 };
    std::vector<BarButton> m_buttons;
    std::map<std::wstring, std::wstring> m_blockIds;
    int m_buttonsWidth { 0 };
    int m_nextBlockItemId { FirstBlockItemId };
    bool m_blockMenuStale { false };
    CMenuWnd m_blockMenu { 0 };
    Json::Value m_blockMenuDesc;
};

}  // namespace zrgraph
