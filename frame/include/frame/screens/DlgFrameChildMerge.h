// CDlgFrameChildMerge (template 20020): collects a new screen made of the pages of existing
// screens. The user ticks screens on the left, which lists their pages as tabs on the right,
// orders, renames and unticks tabs, names the new screen and confirms. The opener sets the
// screen list before the modal run and, on IDOK, reads the name, the chosen tabs and the
// open-after box; the dialog itself changes no option. Enter cancels. User-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

class CDlgFrameChildMerge : public CDialogEx {
public:
    static constexpr UINT TemplateId = 20020;
    static constexpr int IdScreens = 2003;
    static constexpr int IdOpenAfter = 2004;
    static constexpr int IdName = 2005;
    static constexpr int IdTabs = 2006;
    static constexpr int IdHint = 2007;
    static constexpr int IdTabFirst = 20016;
    static constexpr int IdTabUp = 20017;
    static constexpr int IdTabDown = 20018;
    static constexpr int IdTabLast = 20019;
    static constexpr int IdTabRename = 20032;
    static constexpr int IdMerge = 20034;
    // The question names this many tabs at most.
    static constexpr int NamedTabsInQuestion = 10;

    explicit CDlgFrameChildMerge(CWnd* parent = nullptr);
    ~CDlgFrameChildMerge() override;

    // A copy of "子窗口列表".
    void SetScreens(const Json::Value& list) { screens = list; }
    // After IDOK.
    std::wstring GetNewName() const { return newName.GetString(); }
    // [{"PageID": text, "Name": text}] per ticked tab, in row order.
    const Json::Value& GetChosenTabs() const { return chosenTabs; }
    bool GetOpenAfter() const { return openAfter != 0; }
    // The tab records in row order.
    const Json::Value& GetTabs() const { return tabs; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnScreenChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTabFirst();
    afx_msg void OnTabUp();
    afx_msg void OnTabDown();
    afx_msg void OnTabLast();
    afx_msg void OnTabRename();
    afx_msg void OnMerge();
    DECLARE_MESSAGE_MAP()

private:
    // The tabs ticking a screen adds.
    Json::Value TabsOfScreen(const Json::Value& screen) const;
    void TickScreen(int row);
    void UntickScreen(int row);
    void AddTabRow(const Json::Value& tab);
    void FillTabs(int rowToSelect);
    // The selected tab row; -1 after telling the user there is none.
    int SelectedTab();
    void MoveTab(int from, int to);

    CListCtrl screenListView;
    CListCtrl tabListView;
    Json::Value screens;
    CEdit nameEdit;
    CButton openAfterBox;
    Json::Value tabs { Json::arrayValue };
    Json::Value chosenTabs { Json::arrayValue };
    CString newName { L"我的合并屏幕" };
    int openAfter { 1 };
    // Set while the dialog fills a list itself: those state changes are not the user's.
    bool filling { false };
};
