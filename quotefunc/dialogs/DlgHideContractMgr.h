// CDlgHideContractMgr ("隐藏品种管理", template 4000): the modal dialog in which the user sees
// the blocks with hidden contracts or products and what each hides, and removes entries. It
// edits copies of the hidden-contract store; "确定" hands them back (the store saves them) and
// tells the reports (10000887), "取消" keeps nothing. The caller reads IsModified after "确定".
//
// User-interface thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "shell/HiddenContractStore.h"

namespace zrfunc {

class CDlgHideContractMgr : public CDialogEx {
public:
    static constexpr UINT TemplateId = 4000;
    enum ControlId : int {
        IdEntries = 3004,
        IdRemoveAll = 4015,
        IdRemoveBlock = 4016,
        IdRemoveSelected = 4017,
        IdBlocks = 4018,
        IdBlocksLabel = 12039,
        IdEntriesLabel = 12040,
    };

    CDlgHideContractMgr();
    ~CDlgHideContractMgr() override;

    BOOL OnInitDialog() override;

    bool IsModified() const { return m_bModified; }
    CListBox& BlockList() { return m_listBlocks; }
    CListCtrl& EntryList() { return m_listEntries; }
    // The working copies.
    const HiddenContractStore::ContractMap& WorkingContracts() const { return m_hiddenMap; }
    const HiddenContractStore::ProductSet& WorkingProducts() const { return m_hiddenProducts; }
    const std::vector<Veko::STKPTR>& ShownContracts() const { return m_shownContracts; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnBlockSelected();
    void OnRemoveAll();
    void OnRemoveBlock();
    void OnRemoveSelected();
    DECLARE_MESSAGE_MAP()

private:
    void FillBlockList();
    void SetUpEntryList();
    void ShowBlock(const std::wstring& category);
    std::wstring SelectedCategory() const;

    HiddenContractStore::ContractEntries m_blocks;
    std::map<std::wstring, std::wstring> m_categoryOfName;
    HiddenContractStore::ContractMap m_hiddenMap;
    HiddenContractStore::ProductSet m_hiddenProducts;
    std::vector<Veko::STKPTR> m_shownContracts;
    CListBox m_listBlocks;
    CListCtrl m_listEntries;
    bool m_bModified { false };
    // False without the base quote data service: there are no copies to hand back.
    bool m_bHasCopies { false };
};

}  // namespace zrfunc
