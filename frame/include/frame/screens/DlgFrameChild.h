// CDlgFrameChild (template 20017): a screen, a top-level window beside the main frame with no
// owner, that shows a page desktop of its own under the toolbar of its screen. The frame's
// screen instructions make it (SetNewPageId for a new screen, SetOpenParams for a recorded
// one, then CreateScreen), set its title, place and show it; closing it only hides it.
// The desktop is made only when the toolbar could be made.
//
// Threads: everything on the user-interface thread except OnVekoNotify, which comes on a
// normal-centre worker and only hands the message to the window (mailbox and ScreenNotifyMsg).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

class CDlgDesktop;

// Normal-centre messages a screen follows.
inline constexpr std::uint32_t MsgScreenNameChanged = 10000568;   // {"NaviPageID", "Name"}
inline constexpr std::uint32_t MsgToolbarPositionChanged = 10000513;  // {"State": "上" or "右"}
inline constexpr std::uint32_t MsgToolbarShowChanged = 10000511;  // {"State": "Open" or "Close"}
// The window message that brings them to the window (wParam the mailbox, lParam its number).
inline constexpr UINT ScreenNotifyMsg = 11040;
// The control id of the screen's desktop.
inline constexpr UINT ScreenDesktopControlId = 1999;

class CDlgFrameChild : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr UINT TemplateId = 20017;
    static constexpr int ToolbarBaseThickness = 26;

    CDlgFrameChild();
    ~CDlgFrameChild() override;

    // A screen the add instruction has just made; its page was never saved.
    void SetNewPageId(int pageId) { newPageId = pageId; }
    // The show instruction's parameters: text members, and "Ext" as parsed JSON.
    void SetOpenParams(const Json::Value& params);
    void SetMainScreen(bool mainScreen) { isMainScreen = mainScreen; }
    // Creates the window from template 20017 with the system's desktop window as parent.
    BOOL CreateScreen();
    // "%s [%s]": the main frame's window text and the screen's name.
    void SetScreenTitle(const std::wstring& name);
    // Moves the window to a recorded "Rect" ("left,top,right,bottom"); false, leaving the
    // window where it is, for a text that gives no rectangle of positive size.
    bool PlaceAt(const std::wstring& rectText);

    // The decimal text of newPageId when set, else naviPageId.
    std::wstring GetScreenPageIdText() const;
    int GetNewPageId() const { return newPageId; }
    const std::wstring& GetNaviPageId() const { return naviPageId; }
    const Json::Value& GetOpenParams() const { return openParams; }
    bool IsMainScreen() const { return isMainScreen; }
    CDlgDesktop* GetDesktop() const { return desktop.get(); }
    CWnd* GetToolbar() const { return toolbar.get(); }
    int GetToolbarThickness() const { return toolbarThickness; }
    bool IsToolbarHorizontal() const { return toolbarHorizontal; }
    bool IsToolbarVisible() const { return toolbarVisible; }
    // Places the toolbar and the desktop in the client area.
    void LayoutChildren();

    // The screen whose window this is; null for any other window.
    static CDlgFrameChild* FromWindow(HWND window);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL DestroyWindow() override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    // Enter and Escape do not end a screen: the framework's default would hide it without
    // what closing it does.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimised);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnNotifyMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void HandleNotify(std::uint32_t msgId, const Json::Value& body);
    bool RouteArrowKeyToKLines(MSG* msg);
    // Saves the user pages and lets the desktop go; once.
    void SaveAndDropDesktop();

    std::unique_ptr<CDlgDesktop> desktop;
    std::unique_ptr<CWnd> toolbar;
    Json::Value openParams { Json::objectValue };
    std::wstring naviPageId;
    int newPageId { 0 };
    bool isMainScreen { false };
    int toolbarThickness { 26 };
    bool toolbarHorizontal { false };
    bool toolbarVisible { false };
    std::wstring screenName;
    // The window's handle for the centre's workers; 0 before creation and after destruction.
    std::atomic<std::uint32_t> notifyWindow { 0 };
};
