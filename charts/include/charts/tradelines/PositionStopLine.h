// A stop setting of a position (a cloud condition order of type "2", or a local stop of the
// active virtual account without the cloud service): one CPositionStopLine that owns its two
// sides, the stop-loss and the take-profit. Each active side draws its price, its "止损"/"止盈"
// tag and a "删除" button; a drag moves the side after the price check against the market (a
// refused move sends nothing and keeps the stop), "删除" deletes the setting or the side.
//
// User-interface thread, under the manager's lock.
#pragma once

#include <map>
#include <string>

#include "charts/tradelines/TradeLine.h"

class CPositionStopLine;

inline constexpr std::uint32_t MsgTradeLinesStopRemoved = 58007159;

class CSubPositionStopLine : public CTradeLine {
public:
    CSubPositionStopLine(TradeLineMgr* mgr, int side, CPositionStopLine* owner);

    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    void SetData(const Json::Value& data) override;
    int HitForMenu(UINT flags, POINT point) override;
    void OnDelete() override;
    bool OnDropAtPrice(double price) override;

    bool IsActive();
    double GetStopPrice();
    std::wstring GetClosingDirection();
    std::wstring GetStopVolumeText();
    int Side() const { return m_side; }
    const std::wstring& LabelText() const { return m_labelText; }

    // The price check against the last price (the previous settlement without one); the message
    // of a refusal, empty when `price` may be set.
    std::wstring CheckStopPrice(double price);

private:
    bool CommitCloudMove();
    bool CommitLocalMove();
    void RemoveLocalStop(const Json::Value& record);
    bool RefuseMove(const std::wstring& message);

    int m_dragRow { 0 };
    int m_side;
    Json::Value m_positionStop;
    // What the record says of this side, read when the record is set: a repaint reads no record.
    bool m_active { false };
    double m_stopPrice { 0 };
    std::wstring m_closingDirection;
    std::wstring m_volumeText;
    double m_dropPrice { 0 };
    CPositionStopLine* m_owner;
    std::wstring m_labelText;
};

class CPositionStopLine : public CTradeLine, public TradeLineStopRows {
public:
    explicit CPositionStopLine(TradeLineMgr* mgr);

    void SetState(int state) override;
    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    void SetData(const Json::Value& data) override;
    int OnLButtonDown(UINT flags, POINT point) override;
    int HitForMenu(UINT flags, POINT point) override;
    int OnMouseMove(UINT flags, POINT point, int& kind) override;
    void OnDelete() override;
    bool OnDropAtPrice(double price) override;
    bool IsInRange(const RECT& rect) override;
    bool IsMouseOver() override;

    std::vector<Side> ActiveSides() override;
    CSubPositionStopLine& StopLossSide() { return m_stopLossSide; }
    CSubPositionStopLine& TakeProfitSide() { return m_takeProfitSide; }
    const std::wstring& SelectedSide() const { return m_selectedSide; }

private:
    CSubPositionStopLine* FindSide(const std::wstring& id);

    CSubPositionStopLine m_takeProfitSide;
    CSubPositionStopLine m_stopLossSide;
    std::map<std::wstring, CSubPositionStopLine*> m_sides;
    std::wstring m_selectedSide;
};
