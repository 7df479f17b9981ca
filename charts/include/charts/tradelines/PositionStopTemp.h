// The temporary line with which the user places a new stop setting for a position: it follows
// the mouse, says whether a stop at that price would be a stop-loss or a take-profit, and the
// next click places it as a cloud condition order ("AddProfitLossConditionOrder"). It removes
// itself when the manager changes its state.
//
// User-interface thread, under the manager's lock.
#pragma once

#include <string>

#include "charts/tradelines/PositionLine.h"
#include "charts/tradelines/TradeLine.h"

class CPositionStopTemp : public CTradeLine, public TradeLineStopTempSetup {
public:
    explicit CPositionStopTemp(TradeLineMgr* mgr);

    void SetState(int state) override;
    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    int OnLButtonDown(UINT flags, POINT point) override;
    bool OnDropAtPrice(double price) override;
    void SetupFromPosition(double basePrice, const std::wstring& direction, int volume) override;

    // "止损" or "止盈" for a stop at `price` (record units) against `last`; empty for an unknown direction.
    std::wstring SideTextAt(double price, double last) const;
    // The position's id: "63"_"54"_"112"_"119"_"135"_"742".
    std::wstring PositionId() const;
    const std::wstring& SideText() const { return m_sideText; }
    const std::wstring& LabelText() const { return m_labelText; }

private:
    bool PlaceStopSetting(double price);
    double LastPrice();

    int m_dragRow { 0 };
    int m_volume { 0 };
    double m_price { 0 };
    double m_basePrice { 0 };
    int m_labelDecimals { 0 };
    int m_baseRow { 0 };
    std::wstring m_direction;
    std::wstring m_sideText;
    std::wstring m_labelText;
};
