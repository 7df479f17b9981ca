// A price alarm on its contract's chart: one CAlarmDataLine per alarm, drawing and routing the
// mouse to its two limits (CAlarmSubLine), each a line at its price with a label, a "预警" tag and
// a "删除" button in the price-axis strip. A drop hands the new limit to the alarm component
// ("DragAndModifyAlarmOrder"); the button deletes the alarm in the cloud. A line never moves
// itself: the next rebuild shows what the alarm service reports.
//
// User-interface thread, under the manager's lock.
#pragma once

#include <map>
#include <string>

#include "charts/tradelines/TradeLine.h"

class CAlarmDataLine;
class CTradeLineRelateWnd;

namespace Veko {
struct DynItemData;
}

class CAlarmSubLine : public CTradeLine {
public:
    // Side 0 is the upper limit, side 1 the lower one.
    CAlarmSubLine(TradeLineMgr* mgr, int side, CAlarmDataLine* owner);
    ~CAlarmSubLine() override;

    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    void SetData(const Json::Value& data) override;
    void OnDelete() override;
    bool OnDropAtPrice(double price) override;

    bool IsEnabled();
    double GetLimitPrice();
    std::wstring GetLabelPrefix();
    COLORREF GetPriceColour(double price);
    // The label while the line last drew; empty when it drew nothing.
    const std::wstring& LastLabel() const { return m_lastLabel; }

private:
    const Json::Value& Limit();

    CAlarmDataLine* m_owner;
    std::wstring m_limitKey;
    std::wstring m_lastLabel;
    // The limit's switch and price, read when the record is set: a repaint reads no record.
    bool m_enabled { false };
    double m_limitPrice { 0 };
};

class CAlarmDataLine : public CTradeLine {
public:
    explicit CAlarmDataLine(TradeLineMgr* mgr);
    ~CAlarmDataLine() override;

    void SetState(int state) override;
    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    void SetData(const Json::Value& data) override;
    int OnLButtonDown(UINT flags, POINT point) override;
    int HitForMenu(UINT flags, POINT point) override;
    int OnMouseMove(UINT flags, POINT point, int& kind) override;
    void OnDelete() override;
    bool OnDropAtPrice(double price) override;
    bool IsMouseOver() override;

    void ResetSelection();
    CAlarmSubLine& UpperSide() { return m_upperSide; }
    CAlarmSubLine& LowerSide() { return m_lowerSide; }
    const std::wstring& SelectedSide() const { return m_selectedSide; }

private:
    CAlarmSubLine* SelectedFiled();
    // The selection rule of a press and of a menu hit.
    int RouteToSides(int (CTradeLine::*event)(UINT, POINT), UINT flags, POINT point);

    std::map<std::wstring, CAlarmSubLine*> m_sides;
    CAlarmSubLine m_upperSide;
    CAlarmSubLine m_lowerSide;
    std::wstring m_selectedSide;
};

// What the alarm and condition lines share.

// The chart contract's quote and item; false without the quote service, with a negative
// MarketID or without the item. While the manager draws its lines, the one found first in the
// drawing.
bool TradeLineQuoteOfChart(TradeLineMgr* mgr, Veko::DynItemData& quote, double& priceRate);
// "价格涨颜色" above the last price, "价格跌颜色" below it, "价格平颜色" when equal or unknown.
COLORREF TradeLineColourAgainstLast(TradeLineMgr* mgr, double price);
void TradeLineConfineCursor(TradeLineMgr* mgr);
void TradeLineReleaseCursor();
// A record as one line of compact JSON, without the line end.
std::wstring TradeLineCompactJson(const Json::Value& value);

// The label, price tag, button and tag boxes of a line with a button in the price-axis strip.
struct TradeLineBoxStyle {
    HBRUSH frame {};
    COLORREF labelColour { 0 };
    COLORREF tagColour { 0 };
    const wchar_t* tagText { L"" };
    COLORREF priceTagColour { 0 };
    std::wstring priceTagText;
    bool showLabel { false };
};
// Draws them at row `y` of `area`; the button and tag rectangles come back when the chart has a
// price-axis strip (true then).
bool DrawTradeLineBoxes(CTradeLine& line, HDC dc, CTradeLineRelateWnd* relate, const RECT& area, int y,
                        const std::wstring& label, const TradeLineBoxStyle& style, RECT& button, RECT& tag);
