// CComboPanelDlg: the combination panel's dialog (template 7005), a docking container with a title
// strip of its own: the layout list 17005 (the layouts of "UICfg/ComboPanelLayoutCfg.json" in the
// configuration folder, read once), the float button 17006 and the close button 17004. A
// layout chosen is loaded by the container's own loading; a press on the title drags the floating
// window the panel lives in; the active stock the panel is given goes to every pane that takes a
// stock (40009). Of the container's message-centre notices only the theme change is kept.
//
// The layout file: {"LayoutCfgs": [{"LayoutDesc": "the list's line", "LayoutCfg": layout}, ...]}.
//
// User-interface thread only. The float toggle is one for the process: it says whether the last
// float command of any panel popped a panel out.
#pragma once

#include <string>

#include "combopanel/dock/DlgDockBar.h"
#include "controls/CustomComboBox2.h"
#include "controls/SkinButton2.h"
#include "platform/afx/afxgdi.h"

namespace vktframe {

inline constexpr UINT PanelCloseButtonId = 17004;
inline constexpr UINT PanelLayoutListId = 17005;
inline constexpr UINT PanelFloatButtonId = 17006;

// When the layout list is read.
enum class LayoutListState { AtFirstShow = 0, AtInitialisation = 1, Loaded = 2 };

class CComboPanelDlg : public CDlgDockBar {
public:
    explicit CComboPanelDlg(LayoutListState state);
    ~CComboPanelDlg() override;

    // Once: reads the file, fills the list, selects and loads its first layout.
    void LoadLayoutChoices();
    void ApplyTheme();
    // The container's colours first, then the title strip's theme.
    void LoadThemeColors() override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    LayoutListState ListState() const { return m_loadState; }
    const Json::Value& LayoutChoices() const { return m_layoutChoices; }
    const RECT& TitleRect() const { return m_titleRect; }
    CCustomComboBox2& LayoutList() { return m_layoutList; }
    CSkinButton2& FloatButton() { return m_floatButton; }
    CSkinButton2& CloseButton() { return m_closeButton; }

    // The process's float toggle back to docked.
    static void ResetFloatToggleForTesting();

protected:
    BOOL OnInitDialog() override;
    RECT PaneArea(const RECT& client) const override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    afx_msg void OnFloatButton();
    afx_msg void OnCloseButton();
    afx_msg void OnLayoutChosen();
    afx_msg LRESULT OnActiveStock(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LayoutTitle();
    void LoadChoice(int index);
    int TitleHeight() const;

    CSkinButton2 m_floatButton;
    CSkinButton2 m_closeButton;
    CCustomComboBox2 m_layoutList;
    Json::Value m_layoutChoices;
    LayoutListState m_loadState;
    RECT m_titleRect {};
    HBRUSH m_titleBrush;
    COLORREF m_titleColour { RGB(28, 33, 40) };
    CFont m_listFont;
};

}  // namespace vktframe
