// CVkTradeButton: the first-generation order button, an image button that draws the order
// price in a band at the top and the action's caption below it, over its picture strip or a
// rounded frame. Its fonts belong to the theme store or the caller. UI thread only.
#pragma once

#include <string>

#include "controls/VkImageButton.h"

class CFont;

class ZRCTRLS_API CVkTradeButton : public CVkImageButton {
    DECLARE_DYNAMIC(CVkTradeButton)
public:
    CVkTradeButton();
    ~CVkTradeButton() override;

    // 0 plain, 1 picture, 2 rounded; every one of them owner-drawn.
    void SetType(int style);
    void SetMoneyText(const std::wstring& text);
    std::wstring GetMoneyText() const { return m_strMoney; }
    // 0 keeps the drawing surface's colour.
    void SetTextColor(COLORREF color) { m_clrTradeText = color; }
    void SetLineColor(COLORREF color) { m_clrLine = color; }
    // The caption font, kept as given: the button never deletes it.
    void SetTextFont(CFont* font) { m_pTextFont = font; }
    // The price band's share of the client height.
    void SetSplitRate(double rate) { m_dPriceRate = rate; }
    BOOL EnableWindow(BOOL enable = TRUE);

    void OnImagePaint() override;
    void OnRoundRectPaint() override;

private:
    HFONT TextFont() const;

    std::wstring m_strMoney;
    COLORREF m_clrTradeText { 0 };
    COLORREF m_clrLine;
    double m_dPriceRate { static_cast<double>(0.35f) };
    HFONT m_hNumberFont;
    CFont* m_pTextFont { nullptr };
    HFONT m_hThemeTextFont;
};
