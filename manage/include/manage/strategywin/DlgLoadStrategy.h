// DlgLoadStrategy: "     载入策略交易", the modal dialog behind 载入更多策略: the catalogue's
// groups (without the built-in one) with their strategies (without the chart ones), the
// picked strategy's description, the period, and the varieties to watch. OK makes one stopped
// instance with a data key per variety and hands it to the manager, whatever fails on the way
// closing all the same.
//
// UI thread only.
#pragma once

#include <string>
#include <vector>

#include "manage/strategywin/StrategyDialogFrame.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"

namespace Veko::Strategy {

class DlgLoadStrategy : public CStrategyDialogFrame {
public:
    explicit DlgLoadStrategy(CWnd* parent = nullptr);

    const std::wstring& SelectedName() const { return m_selectedName; }
    CTreeCtrl& Tree() { return m_tree; }
    CListBox& Varieties() { return m_varieties; }
    CComboBox& Period() { return m_period; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;

    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnUp();
    afx_msg void OnDown();
    DECLARE_MESSAGE_MAP()

private:
    void FillTreeAndPeriods();
    std::wstring EntryText(int index) const;

    CTreeCtrl m_tree;
    CListBox m_varieties;
    CComboBox m_period;
    std::wstring m_selectedName;
    std::wstring m_varietyText;
};

}  // namespace Veko::Strategy
