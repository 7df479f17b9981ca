// A working order of the active trade account drawn at its price: a label with price,
// direction and volume (extended by the covered lots of the orders sharing its row), and in the
// price-axis strip a "委托" tag and a "撤单" button. The button cancels the order after a
// confirmation (function 6022, its request number enters the chart component's pending set);
// a drag hands the move to the trade add-in ("DragAndModifyOrder"). The line never moves
// itself: the next rebuild shows what the trade engine reports.
//
// User-interface thread, under the manager's lock.
#pragma once

#include <string>

#include "charts/tradelines/TradeLine.h"

// The "撤单"/"删除" button width in the price-axis strip.
inline constexpr int TradeLineButtonWidth = 28;

class COderLine : public CTradeLine, public TradeLineOrderRows {
public:
    explicit COderLine(TradeLineMgr* mgr);

    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    void SetData(const Json::Value& data) override;
    void OnDelete() override;
    bool OnDropAtPrice(double price) override;
    void DrawDeleteButton(HDC dc, const RECT& rect, COLORREF colour) override;

    double GetOrderPrice() override;
    int GetOrderVolume() override;

    // What the last Draw showed (the label, empty when nothing was drawn), for the tests and
    // the benchmark.
    const std::wstring& LabelText() const { return m_labelText; }
    const std::wstring& PriceText() const { return m_priceText; }

private:
    int m_dragRow { 0 };
    std::wstring m_labelText;
    std::wstring m_priceText;
};

// A record member read as a string: missing or not a string reads as the empty string.
std::wstring TradeLineStringField(const Json::Value& record, const wchar_t* key);
// `price` with `decimals` decimals, "%g" when the decimals are negative.
std::wstring TradeLinePriceText(double price, int decimals);
