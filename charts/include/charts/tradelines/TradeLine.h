// One trade line drawn over a chart's price area (an order, a position, an alarm, a condition
// order, a stop setting, the last price): its record, kind, interaction state and hit areas, and
// the default behaviour of its operations. Concrete lines override what differs. A line reaches
// its chart only through its manager's relate window.
//
// User-interface thread, always under the manager's lock; a line holds no lock of its own.
#pragma once

#include <string>
#include <vector>

#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/json/value.h"

class TradeLineMgr;

// Line kinds.
inline constexpr int TradeLineAlarm = 0;      // CAlarmDataLine; also the upper-limit CAlarmSubLine
inline constexpr int TradeLineAlarmTemp = 1;  // CAlarmDataLineTemp; also the lower-limit CAlarmSubLine
inline constexpr int TradeLineOrder = 2;      // COderLine
inline constexpr int TradeLinePosition = 3;   // CPositionLine
inline constexpr int TradeLineCondition = 4;  // CConditionLine
inline constexpr int TradeLineStop = 5;       // CPositionStopLine
inline constexpr int TradeLineStopSide = 6;   // CSubPositionStopLine
inline constexpr int TradeLineStopTemp = 7;   // CPositionStopTemp
inline constexpr int TradeLineNowPrice = 8;   // CNowPriceLine

// Interaction states.
inline constexpr int TradeLinePressed = 0;
inline constexpr int TradeLineIdle = 1;
inline constexpr int TradeLineRightPressed = 2;
inline constexpr int TradeLineMenuOpen = 3;

// The eraser cursors of the draw-line order eraser over a condition line and over the others.
inline constexpr UINT TradeLineEraserConditionCursorId = 4005;
inline constexpr UINT TradeLineEraserCursorId = 4006;

class CTradeLine : public CTradeLineI {
public:
    explicit CTradeLine(TradeLineMgr* mgr);
    ~CTradeLine() override;

    virtual void SetKind(int kind);
    int GetKind() override;
    virtual void SetState(int state);
    virtual int GetState();
    virtual void SetId(const std::wstring& id);
    virtual std::wstring GetId();
    virtual void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) = 0;
    virtual void SetData(const Json::Value& data);
    virtual Json::Value GetData();
    virtual int OnLButtonDown(UINT flags, POINT point);
    virtual int OnLButtonUp(UINT flags, POINT point);
    virtual int OnRButtonDown(UINT flags, POINT point);
    virtual int HitForMenu(UINT flags, POINT point);
    virtual int OnMouseMove(UINT flags, POINT point, int& kind);
    virtual void OnDelete();
    bool OnDropAtPrice(double price) override;
    // The row of `price` in `area` between `low` and `high`, moved down by `topOffset`; a flat
    // or non-finite range, or a price that is not a number, gives the top row.
    virtual int PriceToY(bool inverted, double price, double low, double high, int unused, const RECT& area,
                         int topOffset);
    virtual void DrawCloseMark(HDC dc, POINT centre, COLORREF colour);
    virtual void DrawDeleteButton(HDC dc, const RECT& rect, COLORREF colour);
    virtual bool OnLabelClick(POINT point);
    virtual bool IsInRange(const RECT& rect);
    virtual bool IsMouseOver();
    virtual void SetMagnifierOpen(bool open);
    virtual bool IsMagnifierOpen();

    // The charts' name for SetMagnifierOpen.
    void SetFlag(int flag) override { SetMagnifierOpen(flag != 0); }

    const RECT& CloseRect() const { return m_closeRect; }
    const RECT& LabelRect() const { return m_labelRect; }
    const RECT& LineRect() const { return m_lineRect; }
    int AccountType() const { return m_accountType; }
    void SetAccountType(int type) { m_accountType = type; }
    bool IsCursorClipped() const { return m_cursorClipped != 0; }

protected:
    // Writes the id into the manager's current line.
    void BecomeCurrent();
    bool InAnyRect(POINT point) const;

    Json::Value m_data;
    int m_kind { 0 };
    int m_state { TradeLineIdle };
    int m_decimals { 0 };
    std::wstring m_id;
    TradeLineMgr* m_mgr;
    RECT m_closeRect {};
    RECT m_labelRect {};
    RECT m_lineRect {};
    int m_cursorClipped { 0 };
    int m_accountType { 0 };
    bool m_magnifierOpen { false };
};

// What the row layout asks of an order line (COderLine).
class TradeLineOrderRows {
public:
    virtual ~TradeLineOrderRows() = default;
    virtual double GetOrderPrice() = 0;
    virtual int GetOrderVolume() = 0;
};

// What the row layout asks of a stop line (CPositionStopLine): its stop-loss side, then its
// take-profit side, those that are active.
class TradeLineStopRows {
public:
    struct Side {
        std::wstring id;
        double price { 0 };
        int volume { 0 };
    };
    virtual ~TradeLineStopRows() = default;
    virtual std::vector<Side> ActiveSides() = 0;
};
