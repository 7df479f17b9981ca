// CDlgVStockSetDifVariety (template 2002, the add dialog's "国内跨品种" tab): a spread of two
// varieties as a difference ("价差", "A-B") or a ratio ("价比", "A/B"). The second variety comes
// from a CStockCombox (4489, over the hidden 2011) that lists the first variety's related
// varieties first, highlighted, and whose "编辑" opens CDlgVStockRelativeVariety. The leg lists
// offer the variety's exchange spread items, then its contracts; each leg shows its live value.
//
// Threads: the user-interface thread; the leg subscriber only posts WM_VSTOCK_LEG_QUOTE.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "tools/vstock/StockCombox.h"
#include "tools/vstock/VStockLegQuotes.h"
#include "tools/vstock/VStockMgrBase.h"

namespace zrtools {

class CDlgVStockSetDifVariety : public CDialog, public CVStockMgrBase {
public:
    static constexpr int TemplateId = 2002;
    static constexpr int FirstVarietyId = 2010, HiddenSecondId = 2011, SecondVarietyId = 4489;
    static constexpr int FirstDirectionId = 2041, SecondDirectionId = 2042, FirstQuantityId = 2013, SecondQuantityId = 2015;
    static constexpr int FirstSpinId = 20042, SecondSpinId = 2016, FirstValueId = 2057, SecondValueId = 2058;
    static constexpr int FirstListId = 2033, SecondListId = 2032, NameId = 4002, ModeId = 2018;

    CDlgVStockSetDifVariety();
    ~CDlgVStockSetDifVariety() override;
    // Made as a child of the add dialog (CreateIndirect with Template()).
    static const platform::DialogTemplate& Template();

    std::vector<VStockLegEntry>& CollectLegs() override;
    std::wstring GetVStockName() override;
    std::wstring GetExpress() override;
    std::wstring GetVStockType() override { return L"跨品种"; }
    std::wstring GetReverseOpen() override { return L"1"; }

    CStockCombox& SecondVariety() { return m_second; }
    const Veko::STKPTR& LegKey(int leg) const { return m_keys[static_cast<std::size_t>(leg)]; }
    void UpdateLegValue(int leg);

    int firstMarket { 0 };
    int secondMarket { 0 };

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnFirstVarietyChanged();
    afx_msg void OnSecondVarietyChanged();
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnFirstQuantityChanged();
    afx_msg void OnSecondQuantityChanged();
    afx_msg LRESULT OnLegQuote(WPARAM, LPARAM);
    afx_msg LRESULT OnEditRelated(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void FillSecondVarietyCombo();
    void FillLegList(CListCtrl& list, const std::wstring& variety);
    void FillFirstLegList();
    void FillSecondLegList();
    void SuggestVStockName();
    void ResolveVarietyLegs();
    std::wstring FirstVarietyText() const;
    std::wstring SecondVarietyText() const;

    CComboBox m_first;
    CStockCombox m_second;
    CComboBox m_firstDirection;
    CComboBox m_secondDirection;
    CComboBox m_mode;
    CListCtrl m_firstList;
    CListCtrl m_secondList;
    std::array<Veko::STKPTR, 2> m_keys;
    Veko::Utility::Handle<VStockLegSubscriber> m_subscriber;
};

}  // namespace zrtools
