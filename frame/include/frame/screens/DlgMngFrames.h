// CDlgMngFrames ("屏幕管理", template 20019): the screen manager. It lists a copy of the screen
// list (ScreenList.h) and opens, closes, hides, renames, merges and deletes screens; it drives
// the screen windows only through the frame's screen instructions ("ShowChildFrame",
// "CloseChildFrame", "HideChildFrame"), and stores each change of the list at once. The hidden
// buttons export a screen's frame file to a screen file (".zrf") and import one as a new screen.
//
// Modal; user-interface thread only.
#pragma once

#include <map>
#include <string>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

class CDlgMngFrames : public CDialogEx {
public:
    static constexpr UINT TemplateId = 20019;
    enum ControlId : int {
        IdList = 2003,
        IdOpen = 17002,
        IdClose = 12021,
        IdHide = 20021,
        IdRename = 20032,
        IdMerge = 20034,
        IdDelete = 20031,
        IdImport = 20029,
        IdExport = 20020,
    };
    enum Column : int { ColumnSpell, ColumnName, ColumnKind, ColumnShortcut };

    explicit CDlgMngFrames(CWnd* parent = nullptr);
    ~CDlgMngFrames() override;

    BOOL OnInitDialog() override;

    const Json::Value& ScreenList() const { return m_jsonScreens; }
    CListCtrl& List() { return m_listScreens; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnOpen();
    afx_msg void OnCloseScreen();
    afx_msg void OnHide();
    afx_msg void OnRename();
    afx_msg void OnDelete();
    afx_msg void OnMerge();
    afx_msg void ExportScreenFile();
    afx_msg void ImportScreenFile();
    DECLARE_MESSAGE_MAP()

private:
    void Load();
    void Save();
    // Rebuilds the rows from the copy; selects `row` when it is 0 or more and exists.
    void FillList(int row);
    // The selected row, or -1 after telling the user to choose one.
    int SelectedRow();
    const Json::Value& Record(int row) const;
    std::wstring PageIdText(int row) const;
    void Run(const wchar_t* instruction, std::map<std::wstring, std::wstring> params);
    int Box(const wchar_t* text, UINT type);

    CListCtrl m_listScreens;
    Json::Value m_jsonScreens;
};
