// A working order of the active trade account drawn at its price: a label with price,
// direction and volume (extended by the covered lots of the orders sharing its row), and in the
// price-axis strip a "委托" tag and a "撤单" button. The button cancels the order after a
// confirmation (function 6022, its request number enters the chart component's pending set);
// a drag hands the move to the trade add-in ("DragAndModifyOrder"). Once the add-in has sent the
// move, the line shows it pending at the new price (dotted, "改单中", neither draggable nor
// cancellable) until the move ends (OrderMoves); otherwise it stays at the record's price, and
// each rebuild shows what the trade engine reports.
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
    int OnLButtonDown(UINT flags, POINT point) override;
    int HitForMenu(UINT flags, POINT point) override;

    // The order's move to `price` is on its way; the line draws there as pending.
    void SetMoving(double price);
    bool IsMoving() const { return m_moving; }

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
    // The record's price ("129"), direction ("112"), volume ("130") and open/close ("117"),
    // read when the record is set: a repaint reads no record.
    std::wstring m_priceField;
    std::wstring m_direction;
    std::wstring m_volumeText;
    bool m_opens { false };
    double m_price { 0 };
    int m_volume { 0 };
    bool m_moving { false };
    double m_movingTo { 0 };
};

class CTradeLineRelateWnd;

// The label box of a line on row `y` for a text of `extent`: at the area's left, or at its right
// end ({right - w - rightGap, ..., right - rightEnd}) when the chart keeps labels there; below
// the line when it would rise above the area.
RECT TradeLineLabelBox(const SIZE& extent, int y, const RECT& area, int labelSideX, int rightGap, int rightEnd);
// The button and the tag of `tagWidth` in the chart's price-axis strip, between `top` and
// `bottom`; both empty when the chart has no strip.
struct TradeLineAxisBoxes {
    bool noStrip { true };
    RECT button {};
    RECT tag {};
};
TradeLineAxisBoxes TradeLineButtonAndTag(CTradeLineRelateWnd* relate, const RECT& area, int top, int bottom, int tagWidth);
// The price tag at x = 10 that a chart without a strip shows, for a text of `extent`.
RECT TradeLinePriceTagBox(const SIZE& extent, int y);
// The row a line is drawn on: inside the area, also for a price past its range, so that the
// line and its boxes never stand over the next pane (its title).
int TradeLineRowInArea(int y, const RECT& area);
// A small arrow beside `box` that says the price lies past the shown range (up: above it).
void TradeLineDrawPastRangeMark(HDC dc, const RECT& box, bool up, const RECT& area);
// The boxes of a line's axis tag moved off the last price's tag `avoid` (nothing when it is
// empty or they do not meet): above it for a line above the last price, else below, inside the
// area either way.
void TradeLineKeepClearOf(const RECT& avoid, const RECT& area, int lineY, RECT& first, RECT* second);
// A line that draws first while pressed holds the cursor in the chart's price area.
void TradeLineClipWhilePressed(CTradeLineRelateWnd* relate, int state, int& clipped);

// A record member read as a string: missing or not a string reads as the empty string.
std::wstring TradeLineStringField(const Json::Value& record, const wchar_t* key);
// `price` with `decimals` decimals, "%g" when the decimals are negative.
std::wstring TradeLinePriceText(double price, int decimals);
