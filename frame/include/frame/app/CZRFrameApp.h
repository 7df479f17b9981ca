// The frame library's application object: the frame's process-wide store of configuration,
// made when the host loads the library. Its start-up reads the relative window configuration
// and the user's display settings; the frame component's start then loads the tool-menu
// options here. User-interface thread only; the members are not locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/app/FrameUserSettings.h"
#include "frame/main/FrameRegistry.h"
#include "platform/afx/afxwin.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {
class ContentWindowI;
}
class CDlgDesktop;

// Normal-centre messages of the navigation pages: a page was shown ({"NaviPageID"}), the own
// page list changed (null).
inline constexpr std::uint32_t MsgNaviPageShown = 10000553;
inline constexpr std::uint32_t MsgOwnPagesChanged = 10000885;

// One entry of the flattened navigation function list.
struct FunctionListEntry {
    std::wstring Name;
    int NaviPageID { 0 };
    int SubPageID { 0 };
};

class CZRFrameApp : public CWinApp {
public:
    CZRFrameApp();
    ~CZRFrameApp() override;

    // Reads "UICfg/RelativeWinCfg.json" of the configuration folder while it is not loaded,
    // then the user settings; always TRUE.
    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Destroys and deletes the notice window, if any.
    int ExitInstance() override;

    // The global option tree's "ToolMenu": its "URL" and "Menus". Without the global option
    // service both stay as they are.
    void LoadToolMenuOptions();
    // True and `url` set when the URL table holds a non-empty text under `name`.
    bool GetToolMenuURL(const std::wstring& name, std::wstring& url) const;
    // Replaces each menu item (of an array or object) by a copy of the last option item with
    // the same "CtrlID"; true when any was replaced.
    bool ApplyToolMenuOverrides(Json::Value& menuItems) const;

    // The screen list of the global options (section "子窗口"). Without the option service
    // the saves do nothing and the last id reads 2000.
    // The first entry whose "PageID" reads as the id gets the window's "Show" and "Rect".
    void SaveScreenState(HWND window, int screenId);
    // Each live window of the map into the first entry whose "PageID" text equals its key.
    void SaveAllScreenStates(const ScreenWindows& screens);
    int GetLastCreatedScreenID();

    // Navigation pages, each opened by the instruction "ShowNaviPage".
    void ShowSystemNaviPage(int id);
    bool IsNaviPageInFunctionList(const std::wstring& id);
    // The function list of the navigation bar flattened, the own pages (id 99) in their place.
    void BuildFunctionList();
    void ShowFunctionListEntry(const FunctionListEntry& entry);
    void ShowNextNaviPage();
    void ShowPrevNaviPage();

    // A new own page on a new main desktop: empty (`newPage`) or a copy of `desktop`'s page.
    // Nothing without the main desktop, or when the own page ids are used up.
    void SavePageAsNewOwnPage(CDlgDesktop* desktop, bool newPage, const std::wstring& name);
    // Asks for a name and saves the current desktop's page as a new own page.
    void SaveSystemPageAsOwnPage();
    static bool IsOwnPageID(int id) { return id > 1000; }

    // The notice list window, created on first use (a dialog of the frame's panels).
    CWnd* m_pNoticeWnd { nullptr };
    bool m_bFullScreen { false };
    // Null while not loaded.
    Json::Value m_systemPageList;       // "PageCfg" of "PageCfg.json"
    Json::Value m_systemPageFile;       // all of "PageCfg.json"
    Json::Value m_navigationBarCfg;     // "NavigationBarCfg.json"
    Json::Value m_ownPageList;          // "MySubPages.json"
    Json::Value m_toolMenuURLs;         // "ToolMenu" / "URL" of the global options
    Json::Value m_toolMenuItems;        // "ToolMenu" / "Menus" of the global options
    Json::Value m_relativeWinCfg;       // "RelativeWinCfg.json"
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_mainDesktop;
    FrameUserSettings m_userSettings;
    std::vector<FunctionListEntry> m_functionList;
    int m_nCurrentNaviPageID { 0 };
};

// The library's application object (the first one made), or null while there is none.
CZRFrameApp* GetFrameApp();
