// CDlgSelfStockMng (20016, "自定义板块管理"): the custom blocks above, the contracts of the
// selected one below. Block creations, deletions, moves and renames reach the blocks at once
// (CustomBlockList); contract edits are kept per block identity and applied on OK, which saves
// and, with a block row selected, sends 10000804 with that row's name. Cancel drops the
// contract edits only.
//
// Threads: the user-interface thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/windlg.h"
#include "sdk/quote/STKPTR.h"
#include "tools/blocks/BlockListDialog.h"

namespace zrtools {

class CDlgSelfStockMng : public CBlockListDialog {
public:
    static constexpr int TemplateId = 20016;
    static constexpr int CountLabelId = 20028, ContractListId = 20034;
    static constexpr int AddContractId = 20036, DeleteContractId = 20037, ClearContractsId = 20038;
    static constexpr int ContractTopId = 20020, ContractUpId = 20021, ContractDownId = 20022, ContractBottomId = 20023;

    explicit CDlgSelfStockMng(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();

    const std::vector<Veko::STKPTR>& WorkingContracts() const { return m_workingContracts; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBlockSelChange();
    afx_msg void OnAddContracts();
    afx_msg void OnDeleteContract();
    afx_msg void OnClearContracts();
    afx_msg void OnContractTop() { MoveContract(0); }
    afx_msg void OnContractUp() { MoveContract(1); }
    afx_msg void OnContractDown() { MoveContract(2); }
    afx_msg void OnContractBottom() { MoveContract(3); }
    DECLARE_MESSAGE_MAP()

private:
    // The selected block row's block when its number is in the table; else empty.
    BlockRef EditableBlock() const;
    void ShowBlockContracts(const std::wstring& name, const std::vector<Veko::STKPTR>& contracts);
    // Skips contracts the code table does not know and contracts already listed.
    void AddContractRow(const Veko::STKPTR& contract);
    void ShowCount(const std::wstring& name, int count);
    void KeepEdits();
    // 0 top, 1 up, 2 down, 3 bottom.
    void MoveContract(int move);
    std::wstring SelectedBlockText() const;

    CListBox m_contractList;
    std::wstring m_currentIdentity;
    std::vector<Veko::STKPTR> m_workingContracts;
    std::map<std::wstring, std::vector<Veko::STKPTR>> m_editedContracts;
};

}  // namespace zrtools
