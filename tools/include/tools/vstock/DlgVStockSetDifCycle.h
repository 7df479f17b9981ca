// CDlgVStockSetDifCycle (template 20027, the add dialog's "国内跨期" tab): a calendar spread, two
// contracts of one variety of one market, chosen from two lists, with direction and quantity;
// the name is proposed from the two rows. The formula is always "A-B".
//
// Threads: the user-interface thread.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "tools/vstock/VStockMgrBase.h"

namespace zrtools {

class CDlgVStockSetDifCycle : public CDialog, public CVStockMgrBase {
public:
    static constexpr int TemplateId = 20027;
    static constexpr int MarketId = 2049, VarietyId = 2050, FirstListId = 2033, SecondListId = 2032, NameId = 2019;
    static constexpr int FirstDirectionId = 2041, SecondDirectionId = 2042, FirstQuantityId = 2013, SecondQuantityId = 2015;
    static constexpr int FirstSpinId = 20042, SecondSpinId = 2016;

    // Made as a child of the add dialog (CreateIndirect with Template()).
    static const platform::DialogTemplate& Template();

    std::vector<VStockLegEntry>& CollectLegs() override;
    std::wstring GetVStockName() override;
    std::wstring GetExpress() override { return L"A-B"; }
    std::wstring GetVStockType() override { return L"跨期"; }
    std::wstring GetReverseOpen() override { return L"1"; }

    std::map<std::wstring, std::wstring> codeNames;
    std::set<std::wstring> varietyKeys;
    std::map<std::wstring, std::vector<std::wstring>> varietyCodes;

protected:
    BOOL OnInitDialog() override;
    // A tab's child: Enter and Escape do not end it.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnMarketChanged();
    afx_msg void OnVarietyChanged() { FillLegLists(); }
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void FillVarietyCombo();
    void FillLegLists();
    void SuggestVStockName();
    // The code of a row: the code whose name the row shows, else the row's own text.
    std::wstring CodeOfRow(const std::wstring& text) const;

    CComboBox m_market;
    CComboBox m_variety;
    CComboBox m_firstDirection;
    CComboBox m_secondDirection;
    CListCtrl m_firstList;
    CListCtrl m_secondList;
};

// The text of a report list's first selected row; empty without one.
std::wstring FirstSelectedRowText(CListCtrl& list);
// A child dialog's direction combo: "买入" then "卖出", `sell` chosen or not.
void FillDirectionCombo(CComboBox& combo, bool sell);
// A leg list's one column, as wide as the list less 20 pixels, with full-row selection and grid lines.
void PrepareLegList(CListCtrl& list, const wchar_t* heading);

// One leg of an editor that picks its legs from two lists.
struct LegListSide {
    CListCtrl& list;
    CComboBox& direction;
    int quantityId;
    const wchar_t* missing;
};
// The two lists' legs, each from its first selected row (`codeOf` gives the row's code), its
// direction and its quantity; a leg without a code or a quantity shows its box on `editor` and
// leaves `legs` empty.
void CollectListLegs(CWnd& editor, const std::array<LegListSide, 2>& sides,
                     const std::function<std::wstring(const std::wstring&)>& codeOf, std::vector<VStockLegEntry>& legs);

}  // namespace zrtools
