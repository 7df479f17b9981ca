// CVkCodeEdit: an amount edit with a drop-down list of codes and their names under it. The
// owner gives pairs of texts; a choice puts the entry's text ("code  name") into the edit and
// reaches the parent as 2026 (wParam the index). A press sends the parent the plain edits'
// WM_NOTIFY record. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/TradePopups.h"
#include "controls/VkAmountEdit.h"

class ZRCTRLS_API CVkCodeEdit : public CVkAmountEdit {
    DECLARE_DYNAMIC(CVkCodeEdit)
public:
    CVkCodeEdit();
    ~CVkCodeEdit() override;

    void ResetStrings(const std::vector<std::pair<std::wstring, std::wstring>>& entries);
    void Clear();
    // Creates the list on first use, then places it under the edit and shows it.
    void ShowListBox();
    // Hides the list unless the cursor is over it or over the edit.
    LRESULT OnMsgMsgeditMouseLeave(WPARAM, LPARAM);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnPriceKindChosen(WPARAM index, LPARAM);
    DECLARE_MESSAGE_MAP()

    void PlaceList();

    int m_nCtrlId { 0 };
    HWND m_hParent;
    std::vector<std::wstring> m_vecDisplay;
    std::unique_ptr<CDlgPrice> m_pPopup;
    bool m_bTracking { false };
};
