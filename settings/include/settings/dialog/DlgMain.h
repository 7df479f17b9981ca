// CDlgMain: the modal quote-settings dialog " 行情参数设置". A tree on the left lists the pages
// under two roots, "公共参数" (category 0, the system container) and "功能" (category 1, the
// function container); the area on the right shows one container, which shows one page. The
// dialog picks the opening page (the instruction's request, else the active content window's
// type), switches pages on tree selection (refused while the function page shown fails its
// check), and owns "确定" (every opened page saves; MsgGlobalOptionChanged once anything
// changed), "取消" (nothing saved) and "恢复默认" (the visible pages take the shipped defaults).
// It publishes its window at "jpath://KRLT/Veko/System/Global/HwndMainConfig", where the common
// page finds it to post message 1025, which opens the colour page in its line mode.
//
// Threads: the user-interface thread, inside its own modal loop.
#pragma once

#include <string>

#include "controls/CustomCaption2Dlg.h"
#include "controls/CustomTreeCtrl2.h"
#include "controls/VkStatic.h"
#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "settings/dialog/DlgSettingIndexAll.h"
#include "settings/dialog/DlgSettingSystem.h"

namespace zrconfig {

inline constexpr UINT OpenColorPageMsg = WM_USER + 1;
inline constexpr const wchar_t* SettingsWindowAddress = L"jpath://KRLT/Veko/System/Global/HwndMainConfig";

class CDlgMain : public CCustomCaption2Dlg {
public:
    static constexpr UINT TemplateId = 12002;
    static constexpr int TreeId = 12090;
    static constexpr int PlaceholderId = 12063;
    static constexpr int NoteId = 12082;
    static constexpr int RestoreId = 12019;
    static constexpr int MaxChildren = 50;

    explicit CDlgMain(CWnd* parent = nullptr);
    ~CDlgMain() override;

    static platform::DialogTemplate Template();

    // Before the modal run: the page the instruction asks for, and the shortcut page's scheme.
    void SetRequestedPage(int category, int page);
    void SetDefaultShortcut(const std::wstring& text) { m_defaultShortcut = text; }

    // Shows a page; false when nothing changed or the switch was refused.
    bool ShowPage(int category, int page);

    int CurrentCategory() const { return m_category; }
    int CurrentPage() const { return m_page; }
    int OpenMode() const { return m_openMode; }
    CWnd* CurrentContainer() const { return m_current; }
    CDlgSettingSystem& SystemContainer() { return m_system; }
    CDlgSettingIndexAll& FunctionContainer() { return m_function; }
    CCustomTreeCtrl2& Tree() { return m_tree; }
    // The tree item of a page under a root, null for none.
    HTREEITEM TreeItem(int category, int page);

    void OnSize(UINT type, int cx, int cy) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnRestoreDefaults();
    afx_msg LRESULT OnOpenColorPage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void ChooseOpeningPage();
    void BuildTree();
    HTREEITEM AddRoot(const wchar_t* label, int category, const wchar_t* image, CSettingsContainer& container);
    void SelectPageItem(int category, int page);
    void OnTreeSelection();
    void PlaceContainers();
    RECT PlaceholderRect();
    HTREEITEM Root(int category) const;

    CCustomTreeCtrl2 m_tree;
    CDlgSettingIndexAll m_function;
    CDlgSettingSystem m_system;
    bool m_showKLineAndTrend { true };
    int m_category { -1 };
    int m_page { -1 };
    int m_openMode { 0 };
    CWnd* m_current { nullptr };
    std::wstring m_defaultShortcut;
    Json::Value m_keptBigDeals;
    HTREEITEM m_roots[2] {};
    CVkStatic m_note;
};

}  // namespace zrconfig
