// A new price alarm being placed with the mouse: a line at the cursor row labelled with the
// price and the direction against the last price. The next click hands the price to the alarm
// component ("AddAlert") and removes the line; any other end of the interaction removes it too.
//
// User-interface thread, under the manager's lock; the line is reached only as the manager's
// current line and is destroyed by the manager while its own operation runs, so it touches
// nothing of itself after RemoveLine.
#pragma once

#include "charts/tradelines/TradeLine.h"

class CAlarmDataLineTemp : public CTradeLine {
public:
    explicit CAlarmDataLineTemp(TradeLineMgr* mgr);

    void SetState(int state) override;
    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override;
    int OnLButtonDown(UINT flags, POINT point) override;
    bool OnDropAtPrice(double price) override;
    // Nothing calls it.
    virtual bool Reserved26(int, int, int, int) { return true; }

    COLORREF GetPriceColour(double price);
    void SubmitAlert(double price);
    const std::wstring& LastLabel() const { return m_lastLabel; }
    const RECT& LastLabelBox() const { return m_labelBox; }

private:
    int m_dragRow { 0 };
    double m_price { 0 };
    std::wstring m_lastLabel;
    RECT m_labelBox {};
};
