// What a chart asks of its trade lines: the manager of the lines drawn over the main graph
// (orders, positions, alarms, the last price) and one line of it. The manager and its lines
// come with the trade-line library through the chart part makers; until then a chart has none
// and skips every step that needs them.
//
// User-interface thread; the manager's own operations take its lock, Lock/Unlock let a chart
// hold it over a few calls.
#pragma once

#include <string>
#include <vector>

#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"

class CKLineWindowBaseGraph;

class CTradeLineI {
public:
    virtual ~CTradeLineI() = default;
    // 8: the line whose value label is drawn by the axis even while dragging.
    virtual int GetKind() = 0;
    virtual void SetFlag(int flag) = 0;
    // The line dropped at a price picked in the magnifier; false when it refuses.
    virtual bool OnDropAtPrice(double) { return false; }
};

class TradeLineMgrI {
public:
    virtual ~TradeLineMgrI() = default;

    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Empty when no line is selected.
    virtual std::wstring GetCurrentLineId() = 0;
    virtual CTradeLineI* GetCurrentLineEntry() = 0;
    virtual bool IsDragging() = 0;
    // A line carried with the button held since its pick-up: the release drops it.
    virtual bool IsCarried() { return false; }
    virtual bool HasLines() = 0;

    virtual int OnLButtonDown(UINT flags, int x, int y) = 0;
    virtual int OnLButtonUp(UINT flags, int x, int y) = 0;
    // 1 a line took the move, 2 a repaint is needed, else 0.
    virtual int OnMouseMove(UINT flags, int& hotKind, int x, int y) = 0;
    virtual int OnRButtonUp() = 0;
    // A drop of the current line is coming from elsewhere (the magnifier): the drag lets the
    // mouse go first, since the drop's question takes it.
    virtual void LetMouseGo() {}
    virtual void SelectLine() = 0;
    virtual int OnMenuCommand(POINT point, Json::Value& out) = 0;
    virtual void BuildContextMenu(const std::wstring& id) = 0;

    // True when the lines of the instrument changed and the chart must repaint.
    virtual bool RebuildLines(const Veko::DataKey& key) = 0;
    // Every line over the main rectangle; prices are raw (the instrument's units).
    virtual void DrawLines(HDC dc, POINT mouse, int decimals, const RECT& mainRect, double low, double high) = 0;
    // The lines' price labels into a clipped value-axis label.
    virtual void DrawPriceLabels(HDC dc, const RECT& mainRect, int decimals, double low, double high) = 0;
    virtual std::wstring AddTempAlarmLine() = 0;
    // The settings are read again at the next use.
    virtual void ReloadSettings() = 0;
    virtual void ResetSettingsFlag() = 0;
    // A left-button-up the other handlers left: offered to each line's label; true when one took it.
    virtual bool OfferClick(POINT) { return false; }
    // The boxes DrawLines with the same arguments covers, into `boxes`, with nothing drawn on
    // `dc`; false when a line may draw outside boxes it can tell beforehand.
    virtual bool LineBoxes(HDC, POINT, int, const RECT&, double, double, std::vector<RECT>&) { return false; }
};

// A manager for the window's lines; null when none can be made.
using TradeLineMgrMaker = TradeLineMgrI* (*)(CKLineWindowBaseGraph* window);
