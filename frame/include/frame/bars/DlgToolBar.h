// CDlgToolBar (template 6000): the frame's toolbar, a strip of skinned image buttons, one per
// function the user chose for the toolbar's screen (ToolbarCfg), with the fixed buttons at the
// far end and the expand button "展开" after the last button that fits. It lays itself out along
// its longer side, runs a button's instruction (or the window-specific one), switches the
// active chart's cycle, opens the toolbar menus (ToolBarMenus) and highlights the button of the
// active content window, or of a K-line chart's current cycle.
//
// Threads: the window and every button on the user-interface thread. The message receiver's
// deliveries (10000008, 10000867, 10000563) come on the normal centre's workers and only post
// window messages to the handle that m_windowLock guards.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "frame/bars/ToolBarMenus.h"
#include "frame/bars/ToolBarTemplate.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxtooltip.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

class CSkinButton;
class CVKBmpButtonEx;
namespace Gdiplus {
class Bitmap;
}
namespace Veko::Kernel {
class ContentWindow;
}
namespace Veko::Interface {
class ContentWindowI;
}

class CDlgToolBar : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int FirstButtonId = 130;
    static constexpr int LastButtonId = 500;
    static constexpr int TradeButtonId = 501;
    static constexpr int ExpandButtonId = 502;
    // Window messages.
    static constexpr UINT FloatingMsg = 10001;
    static constexpr UINT HighlightMsg = 10003;
    static constexpr UINT RefreshMsg = 10004;
    static constexpr UINT CycleManagerMsg = 1144;
    static constexpr UINT SelfCycleMsg = 1145;
    // Centre messages.
    static constexpr std::uint32_t MsgActiveWindowChanged = 10000008;
    static constexpr std::uint32_t MsgChartCycleChanged = 10000867;
    static constexpr std::uint32_t MsgToolFunctionsChanged = 10000563;
    static constexpr UINT HoverDelayMs = 1000;

    CDlgToolBar();
    ~CDlgToolBar() override;

    // The window from template 6000; a screen's toolbar sets its screen number first.
    using CDialogEx::Create;
    void SetScreen(int screen) { m_nScreen = screen; }
    int Screen() const { return m_nScreen; }
    // The content window that made it ("ZRToolBar" or "ZRToolBarVertical"); empty for a
    // screen's toolbar.
    Veko::Utility::Handle<Veko::Kernel::ContentWindow> wrapperWindow;
    // Ends the receiver's subscriptions.
    void DropMessages();

    // Create the buttons, build the screen buttons, apply the images, set the button areas;
    // `layout` lays the toolbar out with its client size afterwards.
    void Refresh(bool layout);
    void Layout();
    // Hover is armed again (the screen window does this when the pointer leaves the toolbar).
    void ArmHover() { m_bHoverArmed = true; }

    // Relays every message to the tips except Enter and Escape key-downs; claims none.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // What the menus ask of their toolbar.
    ToolBarMenus& Menus() { return m_menus; }
    // The button of a control id; null when none.
    CSkinButton* Button(int ctrlId) const;
    CSkinButton& ExpandButton() { return *m_btnExpand; }
    CVKBmpButtonEx& TradeButton() { return *m_btnTrade; }
    // The screen buttons' control ids, in order.
    std::vector<int> ScreenButtonIds() const;
    bool IsVertical() const { return m_bVertical; }
    bool IsFloating() const { return m_bFloating; }
    const std::wstring& LastActiveType() const { return m_strLastActiveType; }
    CToolTipCtrl& ToolTips() { return m_toolTips; }

    // What a click and the menus run: an instruction with the string members of an object as
    // its parameters (nothing without the instruction service or a name), and the keyboard
    // focus to the active content window when it has a window.
    static std::map<std::wstring, std::wstring> TextMembers(const Json::Value& object);
    static void RunInstruction(const std::wstring& name, const std::map<std::wstring, std::wstring>& params);
    static void FocusActiveWindow();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnMouseHover(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnFloating(WPARAM wParam, LPARAM);
    afx_msg LRESULT OnHighlight(WPARAM wParam, LPARAM);
    afx_msg LRESULT OnRefreshMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnThemeRefresh(WPARAM, LPARAM);
    afx_msg LRESULT OnCycleManager(WPARAM, LPARAM);
    afx_msg LRESULT OnSelfCycle(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct ScreenButton {
        std::wstring call;
        CSkinButton* button;
        Json::Value record;
    };
    struct CycleButton {
        HWND button;
        int count;
        int cycleType;
    };

    void CreateButtons();
    CSkinButton* MakeButton(const Json::Value& record);
    void BuildScreenButtons();
    void ApplyImages();
    void SetButtonAreas();
    // The image of that name, kept for the toolbar's life; null when missing or without width.
    Gdiplus::Bitmap* KeepImage(const std::wstring& name);
    SIZE ScaledSize(const CSkinButton& button) const;
    void LayoutRow(const CRect& client);
    void LayoutColumn(const CRect& client);
    void Place(CSkinButton& button, int x, int y, SIZE size);

    void OnButtonClick(int ctrlId);
    void ActivateOwner();
    void RunInstructionButton(int ctrlId);
    void RunFixedButtons(int ctrlId);
    // The button of the active chart's cycle; null when none.
    CSkinButton* CycleButtonOf(const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window) const;
    bool IsScreenButton(HWND button) const;

    int m_nScreen { 0 };
    std::map<int, std::unique_ptr<CSkinButton>> m_mapButtons;
    std::vector<ScreenButton> m_vecScreenButtons;
    std::vector<CycleButton> m_vecCycleButtons;
    std::map<std::wstring, HWND> m_mapTypeButtons;
    std::unique_ptr<CSkinButton> m_btnExpand;
    std::unique_ptr<CVKBmpButtonEx> m_btnTrade;
    CToolTipCtrl m_toolTips;
    ToolBarMenus m_menus { *this };
    // Every image a button was given, kept for the toolbar's life: a theme change retires the
    // configuration's set, while a hidden button may still point at a picture of it.
    std::set<std::shared_ptr<Gdiplus::Bitmap>> m_setImagesShown;
    bool m_bVertical { false };
    bool m_bFloating { false };
    std::wstring m_strLastActiveType;
    bool m_bHoverArmed { true };
    int m_nGap { 2 };
    int m_nLeftMargin { 8 };
    int m_nExpandWidth { 14 };
    std::mutex m_windowLock;
    HWND m_window {};
};
