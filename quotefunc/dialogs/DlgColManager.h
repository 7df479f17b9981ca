// CDlgColManager ("编辑表头栏目", template 4008): the modal dialog in which the user chooses
// the columns of each report kind, their order and widths (in characters) and the number of
// fixed columns. It edits a working store of every kind selected; "确定" rebuilds the calling
// report's column set from the layout of its own kind and saves every loaded kind, "取消"
// keeps nothing.
//
// The caller sets the column set before DoModal. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "dialogs/ColumnLayoutStore.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"

namespace zrfunc {

class UserReportColInfo;

class CDlgColManager : public CDialogEx {
public:
    static constexpr UINT TemplateId = 4008;
    enum ControlId : int {
        IdWidth = 4002,
        IdFixedCount = 4003,
        IdAvailable = 4018,
        IdAdd = 4020,
        IdRemove = 4021,
        IdMoveUp = 4022,
        IdMoveDown = 4023,
        IdShown = 4024,
        IdRestore = 4025,
        IdKinds = 4026,
        IdCaptionLine = 4030,
        IdFixedCountSpin = 4031,
        IdWidthSpin = 4032,
    };

    CDlgColManager();
    ~CDlgColManager() override;

    void SetColumnSet(UserReportColInfo* columnSet) { m_pColumnSet = columnSet; }

    BOOL OnInitDialog() override;

    ColumnLayoutStore& Store() { return m_store; }
    const std::vector<std::wstring>& KindIds() const { return m_kindIds; }
    const std::wstring& ReportKind() const { return m_reportKind; }
    CListBox& KindList() { return m_listKinds; }
    CListBox& ShownList() { return m_listShown; }
    CListBox& AvailableList() { return m_listAvailable; }

    // The store of the report kind into the column set, then every loaded kind saved.
    void ApplyToReport();
    void FitListItemHeights(CListBox& list);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    int OnCreate(LPCREATESTRUCT create);
    void OnKindSelected();
    void OnShownColumnSelected();
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnRestoreDefaults();
    void OnWidthChanged();
    void OnFixedCountChanged();
    void OnWidthSpin(NMHDR* header, LRESULT* result);
    void OnFixedCountSpin(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void LoadKindIds();
    void FillKindList();
    void FillLists(bool restore);
    void FillShownList(bool restore, bool alternative);
    void FillAvailableList(bool alternative);
    void MoveShown(int from, int to);
    void RebuildWorkingList();
    void StoreFixedCount();
    std::wstring ItemText(CListBox& list, int index) const;
    std::wstring EditText(int id) const;

    ColumnLayoutStore m_store;
    UserReportColInfo* m_pColumnSet { nullptr };
    std::wstring m_reportKind;
    std::vector<std::wstring> m_kindIds;
    std::map<int, ColumnTitleEntry> m_availableTitles;
    bool m_bRestored { false };
    int m_nFixedCount { 0 };
    int m_nWidth { 5 };
    CListBox m_listKinds;
    CListBox m_listShown;
    CListBox m_listAvailable;
    CEdit m_editWidth;
    CEdit m_editFixedCount;
    CSpinButtonCtrl m_spinWidth;
    CSpinButtonCtrl m_spinFixedCount;
};

}  // namespace zrfunc
