// CDlgTitleBar (template 17001): the frame's title bar, an empty child dialog that its content
// window creates. Left to right: the main-menu button, one tool button per element of the
// title-bar menu list (each dropping down its menu), then the special buttons of ToolMenu.json
// (cloud and trade login state, buttons 45, 47, 52, 53) and minimise, maximise and close.
// Its menus follow their item states through numbered messages.
//
// Threads: numbered messages arrive on the normal centre's workers and reach the window
// through the receiver's mailbox as window message 11040; everything else runs on the
// user-interface thread. Showing a page by id (10000559) waits for the window, but never past
// the window's end.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "charts/menu/MenuWnd.h"
#include "controls/VKBmpButtonEx.h"
#include "frame/common/TitleBarMenus.h"
#include "frame/bars/BarTemplateIds.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

namespace Gdiplus {
class Bitmap;
}

// Window messages of the title bar.
inline constexpr UINT TitleBarHandOffMsg = 11040;     // wParam the mailbox, lParam its number
inline constexpr UINT TitleBarMenuChosenMsg = 10002;  // wParam the item id
inline constexpr UINT TitleBarShowToolMenuMsg = 20003;
inline constexpr UINT TitleBarToolHoverMsg = 20004;
// Normal-centre messages.
inline constexpr std::uint32_t MsgTitleShowPage = 10000559;
inline constexpr std::uint32_t MsgTitleOpenToolMenu = 10000560;
inline constexpr std::uint32_t MsgToolButtonHover = 10000561;
inline constexpr std::uint32_t MsgTitleQueryStates = 10000565;
inline constexpr std::uint32_t MsgMainShownMaximised = 10000566;

// "交易已登录" or "交易未登录", "云服务已登录" or "云服务未登录", from the services.
std::wstring TradeStateText();
std::wstring CloudStateText();

class CDlgTitleBar : public CDialog, public Veko::Kernel::MsgReceiver {
public:
    using TextMap = std::map<std::wstring, std::wstring>;
    struct ButtonSize {
        int cx { 0 };
        int cy { 0 };
    };

    explicit CDlgTitleBar(const TextMap& params);
    ~CDlgTitleBar() override;

    BOOL Create(CWnd* parent);

    void LoadSkin();
    void LoadToolMenu(const Json::Value& body = Json::Value());
    Json::Value RebuildMenus();
    void CreateToolButtons();
    int LayoutToolButtons();
    void LayoutButtons();
    int GetRightGroupLeft() const;
    std::shared_ptr<std::wstring> OnGetWidth(const std::wstring& query) const;
    void SetMaxButtonLook(bool maximiseLook);

    // Menu items: finding one by id and running what it selects.
    void OnMenuItemChosen(int id);
    bool FindMenuItem(int id, Json::Value& item) const;
    static bool FindItemById(int id, const Json::Value& node, Json::Value& item, int depth = 0);
    void ExecuteMenuItem(const Json::Value& object, bool templateCfgAsText);
    void RunSpecialFunc(int ctrlId);
    void OpenSpecialUrl(int ctrlId);
    // Theme menu entries: positions to theme ids (filled when the theme menu opens).
    void FillThemeMenu(CMenu& menu);
    void OnThemeChosen(UINT id);

    // Tool menus.
    void RefreshBuiltInMenus(int index);
    void FillCustomCycleMenu(Json::Value& item, const Json::Value& tree);
    void FillScreenListMenu(Json::Value& list, const Json::Value& tree);
    void RefreshIndexMenu(Json::Value& item);
    Json::Value MakeLinkMenu();
    int MeasureLinkButton(const std::wstring& caption);
    void MakeToolButton(int id, const std::wstring& caption, int width, int height);
    LRESULT ShowToolMenu(const Json::Value& body);
    LRESULT ToolButtonHover(const Json::Value& body);
    void OnToolButton(UINT id);

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    // The dispatch of one numbered message on the user-interface thread.
    void DispatchMessage(std::uint32_t msgId, const Json::Value& body);

    CTitleBarMenus& Menus() { return m_menus; }
    CMenuWnd& ToolMenu() { return m_menuTool; }
    CMenuWnd& SecondMenu() { return m_menuSecond; }
    const Json::Value& SpecialFunc() const { return m_jsonSpecialFunc; }
    const Json::Value& Call47Menu() const { return m_jsonCall47Menu; }
    CWnd& Button(int id);
    bool TemplateCfgAsText() const { return m_bTemplateCfgAsText; }
    const std::map<int, std::wstring>& ThemeIds() const { return m_mapThemeIds; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnFrameMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMenuItemMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowToolMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToolButtonHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAnswerOne(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()

private:
    void OnMaxRestore();
    void OnSkinMenu();
    void CreateSpecialButtons();
    void DressSpecialButton(const Json::Value& element, bool stateTips);
    void DressStateButton(CVKBmpButtonEx& button, ButtonSize& size, const std::wstring& text, const std::wstring& tip);
    void DressCaptionButtons(bool creation);
    ButtonSize* StoredSize(int id);
    void EndWaits();

    std::set<int> m_setStateMsgs;  // mirrors the menus' registered numbers
    TextMap m_mapParams;
    Json::Value m_jsonSpecialFunc;
    Json::Value m_jsonCall47Menu;
    CMenuWnd m_menuTool { 0 };
    CMenuWnd m_menuSecond { 0 };
    CVKBmpButtonEx m_btnMainMenu, m_btnCall45, m_btnSkin, m_btnMin, m_btnMax, m_btnClose, m_btnCall47, m_btnCloud,
        m_btnTrade, m_btnUrl52, m_btnUrl53;
    ButtonSize m_sizeClose, m_sizeCall45, m_sizeCall47, m_sizeCloud, m_sizeTrade, m_sizeUrl52, m_sizeUrl53;
    int m_nToolLeft { 0 };
    int m_nMainMenuHeight { 16 };
    Gdiplus::Bitmap* m_imgMainMenu { nullptr };
    Gdiplus::Bitmap* m_imgTabLogo { nullptr };
    std::map<int, std::wstring> m_mapThemeIds;
    bool m_bTemplateCfgAsText { true };
    CTitleBarMenus m_menus;
    Gdiplus::Bitmap* m_imgTabBg { nullptr };
    Gdiplus::Bitmap* m_imgToolBtnBg { nullptr };
    Gdiplus::Bitmap* m_imgToolBtnBg2 { nullptr };

    // The window the workers post to, and the waits of 10000559 (ended when the window goes).
    std::mutex m_waitLock;
    std::condition_variable m_waitDone;
    HWND m_window {};
    bool m_closing { false };
    std::set<std::int32_t> m_pendingShows;
};
