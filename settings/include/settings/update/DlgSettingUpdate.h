// CDlgSettingUpdate: the page "系统设置" of the common root. It edits the update checks, the
// quick-hide hot key (captured in its edit, stored as text with its modifier bits "…C" and key
// "…V"), the 4K screen option, the navigation bar, automatic login, the exit question, the user
// data folder (changed through the user manager, which copies the files) and, hidden, the
// screen count, the single-instrument screens, the reopened windows, the browsing history's days
// and the initial page ("初始页设置" at the root of the options). Its save always stores and
// always counts as a change.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

class CDlgSettingUpdate : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 12007;
    static constexpr int IntervalId = 12024;
    static constexpr int IntervalUpDownId = 12023;
    static constexpr int HotKeyId = 12047;
    static constexpr int FolderId = 12053;
    static constexpr int BrowseId = 12054;
    static constexpr int OpenId = 12055;
    static constexpr int DaysId = 12025;
    static constexpr int DaysUpDownId = 12026;
    static constexpr int ScreensId = 12068;
    static constexpr int InitialPageId = 12069;
    static constexpr int InitialSubPageId = 12070;
    static constexpr int MaxInterval = 10080;

    struct Values {
        bool checkAtStart { true };       // 12013 "系统.更新.启动时检查更新"
        bool autoUpdate { true };         // 12050 "系统.更新.自动更新"
        int interval { 15 };              // 12024 "系统.更新.自动更新间隔"
        bool hotKeyOn { false };          // 12038 "系统.更新.快捷键"
        std::wstring hotKeyText;          // 12047 "系统.更新.快捷键内容"
        bool hideQuietly { false };       // 12048 "系统.更新.隐藏提示"
        bool screen4K { false };          // 12020 "系统.屏幕.4K"
        bool autoLogin { false };         // 12018 "系统.自动登录"
        bool navigationBar { true };      // 12017 "系统.左侧功能导航栏常在"
        bool confirmExit { true };        // 12049 "系统.退出确认"
        std::wstring screens { L"自动识别" };  // 12068 "系统.屏幕.数量"
        bool singleSecondScreen { false };     // 12014 "系统.屏幕.单品种副屏"
        bool clickSingle { false };            // 12015 "系统.屏幕.单击切换单品种"
        bool reopenWindows { true };           // 12016 "系统.屏幕.自动打开上次退出时未关闭的子窗口"
        int days { 5 };                        // 12025 "最近浏览记录保留天数"
        bool initialPageOn { false };          // 12019 "初始页设置"."启用"
    };

    CDlgSettingUpdate();

    static platform::DialogTemplate Template();

    void OnOK() override;
    void RestoreDefaults() override;
    BOOL PreTranslateMessage(MSG* message) override;

    const Values& PageValues() const { return m_values; }
    unsigned HotKeyModifiers() const { return m_hotKeyModifiers; }
    unsigned HotKeyCode() const { return m_hotKeyCode; }
    const std::wstring& Folder() const { return m_folder; }
    const Json::Value& InitialPages() const { return m_initialPage; }
    // The initial-page lists from the page's "初始页设置" (what restore runs).
    void FillInitialPageLists();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static Values Read(const Json::Value& section);
    void PushChecks();
    void TakeChecks();
    void EnableDependents();
    void CaptureHotKey(const MSG& message);
    void Browse();
    void OnIntervalTyped();
    void Step(int field, int delta, int lower, int upper);
    void FillSubPages(const std::wstring& name, const std::wstring& pageId, const std::wstring& subPageId);
    bool FillSubPagesFromUserFile(const std::wstring& subPageId);
    bool FillSubPagesFromOptions(const std::wstring& name, const std::wstring& pageId, const std::wstring& subPageId);
    void OnInitialPageChosen();

    Values m_values;
    unsigned m_hotKeyModifiers { 0 };
    unsigned m_hotKeyCode { 0 };
    std::wstring m_folder;
    Json::Value m_initialPage;
    Json::Value m_pageOptions;
    bool m_typing { false };
};

}  // namespace zrconfig
