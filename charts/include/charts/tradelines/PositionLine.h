// A position of the active trade account drawn at its cost price (the field the option
// "内容窗口.盈亏计算均价字段" names), with its floating profit ("盈"/"亏") against the last price
// (the previous settlement price without one) and a "持仓" tag in the price-axis strip. A click
// on the line starts placing a new stop setting (the temporary stop line, kind 7).
//
// User-interface thread, under the manager's lock.
#pragma once

#include <memory>
#include <string>

#include "charts/tradelines/TradeLine.h"

namespace Veko {
struct BaseItemData;
}

// What a position line hands the temporary stop line it starts (kind 7).
class TradeLineStopTempSetup {
public:
    virtual ~TradeLineStopTempSetup() = default;
    virtual void SetupFromPosition(double basePrice, const std::wstring& direction, int volume) = 0;
};

class CPositionLine : public CTradeLine {
public:
    explicit CPositionLine(TradeLineMgr* mgr);

    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    void SetData(const Json::Value& data) override;
    int OnLButtonDown(UINT flags, POINT point) override;

    std::wstring GetProfitText(const std::shared_ptr<Veko::BaseItemData>& stock, const Json::Value& position);

    // What the last Draw showed, for the tests and the benchmark.
    const std::wstring& LabelText() const { return m_labelText; }
    const std::wstring& ProfitText() const { return m_profitText; }

private:
    // The profit text of `volume` lots at `base` in `direction`, against the chart's quote.
    std::wstring ProfitText(const std::shared_ptr<Veko::BaseItemData>& stock, double base, const std::wstring& direction,
                            int volume);
    // Reads the cost under the option's field when the field differs from the one read.
    void KeepCost();

    std::wstring m_labelText;
    std::wstring m_profitText;
    // What the record says, read when it is set (the cost again when the option names another
    // field): a repaint reads no record.
    std::wstring m_costField;
    std::wstring m_costText;
    double m_cost { 0 };
    std::wstring m_direction;
    std::wstring m_volumeText;
    int m_volume { 0 };
};

// The cost-price field of a position record: the option's field, "136" when it is unset.
std::wstring TradeLineCostField();
