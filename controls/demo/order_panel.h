// The gallery's order panel: a trade window's page row, the chosen contract's quote summary
// and best bid and ask, and the order entry (contract, price, lots, trading password) with
// its buttons and the risk notice link. A child dialog of the gallery window.
#pragma once

#include "controls/StaticGroup.h"
#include "controls/VkAmountSpinEdit.h"
#include "controls/VkColorStatic.h"
#include "controls/VkPassEdit2.h"
#include "controls/VkPriceSpinEdit2.h"
#include "controls/VkStatic.h"
#include "controls/VkStaticLink.h"
#include "controls/VkTabCtrl2.h"
#include "gallery_market.h"
#include "platform/afx/afxdlgs.h"

namespace gallery {

class OrderPanel : public CDialog {
public:
    OrderPanel();
    ~OrderPanel() override;

    bool Make(CWnd* parent, const RECT& rect, CFont& font);
    void ShowContract(const Row& row);
    // The contract field, which takes the keyboard first.
    CEdit& CodeEdit() { return m_code; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeLabel(CVkStatic& label, const wchar_t* text, const RECT& rect);
    void SetSide(CVkColorStatic& side, const wchar_t* caption, int price, int volume, const Row& row);
    void Paint();

    CFont* m_font { nullptr };
    CVkTabCtrl2 m_tabs;
    CVkColorStatic m_title;
    CStaticGroup m_summary;
    CVkColorStatic m_ask;
    CVkColorStatic m_bid;
    CVkStatic m_codeLabel;
    CEdit m_code;
    CVkStatic m_priceLabel;
    CVkPriceHSpinEdit2 m_price;
    CVkStatic m_amountLabel;
    CVkAmountHSpinEdit2 m_amount;
    CVkStatic m_passLabel;
    CVkPassEdit2 m_pass;
    CButton m_buy;
    CButton m_sell;
    CVkStaticLink m_risk;
    RECT m_bookFrame {};
};

}  // namespace gallery
