// CVkTradeButton2: the second-generation order button of an order panel, an image button that
// draws up to three lines over its picture or rounded frame: the order price in a band at the
// top, the action's caption under a thin separator and the maximum quantity right-aligned at
// the bottom. The panel sets every text, colour and font; mouse, focus, tip and click handling
// are the base's. The fonts are the button's own, copied from the theme store's. UI thread only.
#pragma once

#include <string>

#include "controls/VkImageButton2.h"

class ZRCTRLS_API CVkTradeButton2 : public CVkImageButton2 {
    DECLARE_DYNAMIC(CVkTradeButton2)
public:
    CVkTradeButton2();
    ~CVkTradeButton2() override;

    // 0 plain, 1 picture, 2 rounded; every one of them owner-drawn.
    void SetType(int style);
    void SetMoneyText(const std::wstring& text);
    std::wstring GetMoneyText() const { return m_strMoney; }
    // A font whose description cannot be read changes nothing.
    void SetPriceFont(HFONT font);
    void SetTextFont(HFONT font);
    void SetAmountFont(HFONT font);
    void SetPriceFont(const LOGFONTW& font);
    void SetTextFont(const LOGFONTW& font);
    void SetAmountFont(const LOGFONTW& font);
    // 0 keeps the drawing surface's colour for the price and the caption.
    void SetTextColor(COLORREF color) { m_clrTradeText = color; }
    void SetAmountColor(COLORREF color) { m_clrAmount = color; }
    void SetDisableTextColor(COLORREF color) { m_clrTradeDisabled = color; }
    void SetLineColor(COLORREF color) { m_clrLine = color; }
    // Shares of the client height for the price band and the caption band; a caption share
    // below 0.0001 makes the caption band the whole height.
    void SetSplitRate(double price, double caption);
    // -1 clears the amount line and makes the maximum 0; else the prefix followed by the amount.
    void SetMaxAmount(int amount, const std::wstring& prefix);
    int GetMaxAmount() const { return m_nMaxAmount; }
    std::wstring GetAmountText() const { return m_strAmount; }
    BOOL EnableWindow(BOOL enable = TRUE);

    void OnImagePaint(HDC dc) override;
    void OnRoundRectPaint(HDC dc) override;

private:
    std::wstring m_strMoney;
    std::wstring m_strAmount;
    int m_nMaxAmount { -1 };
    COLORREF m_clrLine;
    COLORREF m_clrTradeText { 0 };
    COLORREF m_clrAmount;
    COLORREF m_clrTradeDisabled;
    HFONT m_hTextFont;
    HFONT m_hPriceFont;
    HFONT m_hAmountFont;
    // Single-precision shares widened, as the panels expect: 20 pixels give a price band of 6.
    double m_dPriceRate { static_cast<double>(0.35f) };
    double m_dCaptionRate { static_cast<double>(0.65f) };
};
