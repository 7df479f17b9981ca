// What the trade lines and their manager ask of the chart they are drawn on: its rectangles,
// window, contract, price unit and display switches. Each chart kind answers it once; slot
// order fixed. User-interface thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/quote/STKPTR.h"

class CBaseUI;

namespace Veko {
struct BaseItemData;
}

class CTradeLineRelateWnd {
public:
    virtual ~CTradeLineRelateWnd() = default;

    // Pixels added to every price-to-y conversion (also known as GetScaledUnit).
    virtual int GetTopOffset() = 0;
    // The price area, in chart-element and in screen coordinates.
    virtual void GetMainRect(RECT* rect) = 0;
    virtual void GetMainRectOnScreen(RECT* rect) = 0;
    virtual HWND GetHwnd() = 0;
    // The price at the cursor, as text, in and out (GetStockCode).
    virtual void GetCursorPriceText(std::wstring& text) = 0;
    // GetStockHandle.
    virtual std::shared_ptr<Veko::BaseItemData> GetStockInfo() = 0;
    virtual Veko::STKPTR GetStockKey() = 0;
    // Between stored and shown prices; 1 when prices are shown as they are (GetLastPrice).
    virtual double GetPriceFactor() = 0;
    virtual bool IsShowOrderLines() = 0;
    virtual bool IsShowPositionLines() = 0;
    virtual bool IsShowPositionProfit() = 0;
    virtual bool IsShowConditionLines() = 0;
    virtual bool IsShowStopLines() = 0;
    // Told after the chart cleared the manager's cached label measure.
    virtual void OnLineMgrReset(int unused) = 0;
    // ResetHover.
    virtual void CloseMagnifier() = 0;
    // The lines put their label on the side away from this x (GetMaxBars).
    virtual int GetLabelSideX() = 0;
    // The strip beside the price area for the lines' price tags (GetVisibleRange).
    virtual void GetAxisLabelRect(RECT* rect) = 0;
    // IsShowDrawLineDetails.
    virtual bool IsShowLineDetails() = 0;
    // IsPriceAxisInverted.
    virtual bool IsInvertedAxis() = 0;
    // GetChartElement.
    virtual CBaseUI* GetGraph() = 0;
    // The price at the lens centre (GetPriceRange).
    virtual double GetMagnifierPrice() = 0;
    // Whether the last-price line is drawn (IsLiveChart).
    virtual bool IsNowPriceLineAllowed() { return true; }
    // "内容窗口.公共参数.预警线", as the chart property store read it; a chart whose lines ask
    // nothing of it (the time-sharing chart) keeps this answer.
    virtual bool IsShowAlarmLines() { return false; }
    // The boxes of the value labels the price axis drew, where the lines draw: the last-price
    // tag hides whole those it meets, instead of leaving a label cut at its edge.
    virtual std::vector<RECT> GetAxisValueLabels() { return {}; }
};
