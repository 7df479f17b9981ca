// CDlgProductSelect ("添加品种到全景图页签", template 3003), opened by a tab row's "+" tab: the
// user picks products from the categories of the installation's "DominantContract.json" into
// an ordered list, which "确定" saves as the row's "TabData<ContentID>" member of the user's
// copy and hands to the opener.
//
// Both copies are one JSON object. The installation's: category name -> array of products, each
// an object with one member, display name -> key text "(market,code)". The user's:
// "TabData<ContentID>" -> array of products of the same form, one member per tab row; saving
// one row keeps every other member as it was. A user copy that exists but cannot be read as an
// object is never rewritten (the result still goes to the opener).
//
// Modal; user-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

// The installation's copy, in the configuration folder's "UICfg".
std::wstring DominantContractInstallPath();
// The user's copy, in the user's "UICfg"; empty without a user data folder.
std::wstring DominantContractUserPath();
// "TabData" followed by the decimal ContentID.
std::wstring TabDataKey(int contentId);

class CDlgProductSelect : public CDialogEx {
public:
    static constexpr UINT TemplateId = 3003;
    enum ControlId : int {
        IdTree = 3004,
        IdList = 3010,
        IdAdd = 3006,
        IdRemove = 3007,
        IdUp = 3008,
        IdDown = 3009,
    };
    // Categories beyond this many (in name order) are not offered.
    static constexpr std::size_t MostCategories = 10;

    explicit CDlgProductSelect(CWnd* parent = nullptr);
    ~CDlgProductSelect() override;

    void SetContentID(int contentId) { m_nContentID = contentId; }
    // The row's default products as the page keeps them: objects whose members with values
    // other than objects name products.
    void SetPageTabData(const Json::Value& tabData) { m_jsonPageTabData = tabData; }
    // After IDOK: one {name: key text} per chosen product, in list order.
    const Json::Value& GetResult() const { return m_jsonResult; }

    BOOL OnInitDialog() override;

    CTreeCtrl& Tree() { return m_treeProducts; }
    CListBox& List() { return m_listChosen; }
    const std::vector<std::wstring>& Categories() const { return m_vecCategories; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void FillChosenList();
    void FillTree();
    void SwapEntries(int first, int second);
    // The key text saved for an entry: the installation's first product of that name, else the
    // page tab data's value of that name, else empty.
    std::wstring KeyTextOf(const std::wstring& name) const;
    // The result into the row's member of the user's copy.
    void SaveUserCopy() const;

    int m_nContentID { 0 };
    Json::Value m_jsonPageTabData;
    Json::Value m_jsonFile;
    Json::Value m_jsonResult;
    std::vector<std::wstring> m_vecCategories;
    CTreeCtrl m_treeProducts;
    CListBox m_listChosen;
};
