// CDlgMngPages ("页面管理", template 20016): the page manager. It works on its own copy of the
// page list ("MySubPages.json") and lists one row per page: import from and export to page
// files, delete one or all user pages, hide or show, rename, move, set or clear the initial
// page, open a page. Edits reach the file and the frame's shared list only with "保存" or
// "打开页面" (IDOK); any other close drops them. Three things happen at once and survive a
// cancel: an imported page file is copied into the user's folder, and setting or clearing the
// initial page is written to the global options. Deleted user pages keep their layout files.
//
// Modal; user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/VKColorButton.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

// Posted with a null body after "保存", written or not; the search service reloads its pages.
inline constexpr std::uint32_t PageListSavedMsg = 10000556;

class CDlgMngPages : public CDialogEx {
public:
    static constexpr UINT TemplateId = 20016;
    enum ControlId : int {
        IdList = 20033,
        IdImport = 20029,
        IdExport = 20020,
        IdDelete = 20031,
        IdDeleteAll = 6007,
        IdHide = 20021,
        IdRename = 20032,
        IdToTop = 20016,
        IdUp = 20017,
        IdDown = 20018,
        IdToBottom = 20019,
        IdSetInitial = 20022,
        IdClearInitial = 20023,
        IdOpen = 17002,
        IdMakeScreen = 17003,
    };
    enum Column : int { ColumnSpell, ColumnName, ColumnKind, ColumnShortcut, ColumnShown, ColumnNote };

    explicit CDlgMngPages(CWnd* parent = nullptr);
    ~CDlgMngPages() override;

    BOOL OnInitDialog() override;

    // After IDOK: the page "打开页面" chose (0 for none) and its display name.
    int PageToOpen() const { return m_nOpenPageId; }
    const std::wstring& PageToOpenName() const { return m_strOpenPageName; }
    // The page list as edited so far, and the layout files imported in this run.
    const Json::Value& EditedPages() const { return m_jsonPages; }
    const std::vector<std::wstring>& PendingImports() const { return m_vecPendingImports; }
    CListCtrl& List() { return m_listPages; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // "保存".
    void OnOK() override;
    afx_msg void ImportPageFile();
    afx_msg void ExportPageFile();
    afx_msg void OnDelete();
    afx_msg void OnDeleteAll();
    afx_msg void OnHideOrShow();
    afx_msg void OnRename();
    afx_msg void OnToTop();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnToBottom();
    afx_msg void OnSetInitial();
    afx_msg void OnClearInitial();
    afx_msg void OnOpen();
    afx_msg void OnMakeScreen();
    afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Rebuilds the rows from the copy; selects `row` when it is 0 or more and exists.
    void FillList(int row);
    // The selected row, or -1 after telling the user to choose one.
    int SelectedRow();
    // The records, made an array (the copy an object) for an edit.
    Json::Value& Records();
    const Json::Value& Record(int row) const;
    // The row's record, made an object for an edit.
    Json::Value& EditableRecord(int row);
    void MoveRecord(int from, int to);
    int Box(const wchar_t* text, UINT type);
    void FollowShownState(int row);

    Json::Value m_jsonPages;
    CListCtrl m_listPages;
    CVKColorButton m_btnSave;
    std::vector<std::wstring> m_vecPendingImports;
    int m_nOpenPageId { 0 };
    std::wstring m_strOpenPageName;
};
