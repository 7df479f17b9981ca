// The gallery's order board, the left part of its trade area: the contract input combo box
// with its cascade and type-ahead over the simulated market's codes, the price field with its
// list of price kinds, the lots field, the open-close check boxes, the buy and sell buttons
// with their price and the lots the funds allow, and the risk notice link. A child dialog of
// the gallery window; it tells its owner of a typed or picked code and of a pressed button.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/VkAmountSpinEdit.h"
#include "controls/VkCheckBox2.h"
#include "controls/VkPriceSpinEdit2.h"
#include "controls/VkStatic.h"
#include "controls/VkStaticLink.h"
#include "controls/VkStockCombox.h"
#include "controls/VkTradeButton2.h"
#include "gallery_account.h"
#include "platform/afx/afxdlgs.h"

namespace Gdiplus {
class Bitmap;
}

namespace gallery {

// The trade buttons take their faces from the theme; the gallery runs without one, so each
// button is handed a strip of four faces (normal, hover, pressed, disabled) drawn here.
class TradeButton : public CVkTradeButton2 {
public:
    void UseFaces(Gdiplus::Image* strip);
};

class OrderPanel : public CDialog {
public:
    OrderPanel();
    ~OrderPanel() override;

    bool Make(CWnd* parent, const RECT& rect, CFont& font);
    // The codes the contract box offers: its groups by first letter, their varieties and
    // each variety's contracts.
    void SetCodes(const std::vector<Row>& rows);
    void ShowContract(const Row& row, const Account& account);
    CComboBox& CodeBox() { return m_code; }

    std::function<void(const std::wstring& code)> onCode;
    // true for a buy; the price and lots as the fields hold them.
    std::function<void(bool buy, const std::wstring& price, int lots, bool open)> onOrder;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeLabel(CVkStatic& label, const wchar_t* text, const RECT& rect);
    void MakeTradeButton(TradeButton& button, const wchar_t* caption, bool buy, const RECT& rect);
    void Paint();

    CFont* m_font { nullptr };
    CBrush m_face;
    std::unique_ptr<Gdiplus::Bitmap> m_buyFaces;
    std::unique_ptr<Gdiplus::Bitmap> m_sellFaces;
    std::unique_ptr<Gdiplus::Bitmap> m_checkMarks;
    std::unique_ptr<Gdiplus::Bitmap> m_dropArrow;
    CVkStatic m_codeLabel;
    CVkStockCombox2 m_code;
    CVkStatic m_priceLabel;
    CVkPriceHSpinEdit2 m_price;
    CVkStatic m_amountLabel;
    CVkAmountHSpinEdit2 m_amount;
    CVkCheckBox2 m_autoOpenClose;
    CVkCheckBox2 m_todayFirst;
    TradeButton m_buy;
    TradeButton m_sell;
    CVkStaticLink m_risk;
    std::wstring m_shownCode;
};

}  // namespace gallery
