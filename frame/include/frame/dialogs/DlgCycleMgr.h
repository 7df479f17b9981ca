// CDlgCycleMgr ("周期管理", template 6005): lists the user's own K-line cycles (the global
// options' "Menu") with their hot keys and lets the user delete some or all of them. Only OK
// stores: the remaining cycles go back to "Menu", and the search shortcuts whose text was the
// hot key of a deleted cycle leave the shortcut service's list. Cancel stores nothing.
//
// Shown modally and destroyed after each use. User-interface thread only.
#pragma once

#include <set>
#include <string>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

class CDlgCycleMgr : public CDialogEx {
public:
    static constexpr UINT TemplateId = 6005;
    enum ControlId : int { IdList = 6006, IdDeleteAll = 6007 };
    // The list's columns.
    enum Column : int { ColumnName = 0, ColumnHotKey = 1, ColumnDelete = 2 };

    explicit CDlgCycleMgr(CWnd* parent = nullptr);
    ~CDlgCycleMgr() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The cycles as edited so far, and the hot keys of the deleted ones.
    const Json::Value& EditedCycles() const { return m_jsonCycles; }
    const std::set<std::wstring>& RemovedHotKeys() const { return m_setRemovedHotKeys; }
    CListCtrl& List() { return m_listCycles; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void FillList();
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnDeleteAll();
    DECLARE_MESSAGE_MAP()

private:
    // The row's "删除" link underline under the cursor, or the erased one elsewhere.
    void TrackUnderline();
    void EraseUnderline();

    Json::Value m_jsonCycles;
    // False when the stored "Menu" was no array: nothing is listed, and OK leaves it alone.
    bool m_bMenuReadable { false };
    CListCtrl m_listCycles;
    CRect m_rcUnderline;
    std::set<std::wstring> m_setRemovedHotKeys;
};
