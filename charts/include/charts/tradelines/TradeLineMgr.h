// The trade lines of one chart: built from the trade engine (working orders, positions), the
// broker account's cloud condition orders (condition and stop lines), the price alarms and the
// last price, each kind behind its chart option; drawn in id order, and given the mouse. The
// line kinds other than the last price come from one factory (SetTradeLineFactory); while it
// makes nothing for a kind, that kind has no lines.
//
// Threads: the chart's user-interface thread. The lock is recursive because lines call back
// into the manager while it walks them (RemoveLine from inside OnDropAtPrice); every public
// operation takes it except GetPriceTick, GetCursorPrice, GetStockInfo, GetStockKey.
#pragma once

#include <cstdint>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "charts/tradelines/TradeLine.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

class CTradeLineRelateWnd;

namespace Veko {
struct BaseItemData;
}

// A new line of `kind` for `mgr` (kinds 0, 2, 3, 4, 5 and the temporary alarm 1); null when
// that kind is not made.
using TradeLineFactory = CTradeLine* (*)(TradeLineMgr* mgr, int kind);
void SetTradeLineFactory(TradeLineFactory factory);
CTradeLine* MakeTradeLine(TradeLineMgr* mgr, int kind);

class TradeLineMgr : public TradeLineMgrI {
public:
    // The manager deletes `relate` unless `borrowed`.
    TradeLineMgr(CTradeLineRelateWnd* relate, bool borrowed);
    ~TradeLineMgr() override;

    // The charts' operations.
    bool RebuildLines(const Veko::STKPTR& key);
    void DrawLines(HDC dc, POINT mouse, int decimals, const RECT& mainRect, double high, double low, bool layout);
    void DrawRelatedLines(HDC dc, POINT mouse, int decimals, const RECT& mainRect, const RECT& range, double high,
                          double low);
    CTradeLine* GetHotLine();
    int OnLButtonDown(UINT flags, POINT point);
    int OnLButtonUp(UINT flags, POINT point);
    int OnMouseMove(UINT flags, int& kind, POINT point);
    int HitTestForMenu(POINT point, Json::Value& out);
    void DeleteLine(const std::wstring& id);
    void ResetCurrentLine();
    int GetCurrentLineState();
    CTradeLine* GetCurrentLine();
    bool OfferClick(POINT point) override;
    // Only the last price's line tells its boxes: a manager with another line answers false.
    bool LineBoxes(HDC dc, POINT mouse, int decimals, const RECT& mainRect, double low, double high,
                   std::vector<RECT>& boxes) override;
    CTradeLine* GetNowPriceLine();
    void ClearLines();
    void LayoutLabelRows(int decimals, const RECT& mainRect, double high, double low);
    // "3" alarm, "4" order, "1" condition, "2" stop; empty for the other kinds.
    static std::wstring TypeCodeOfKind(int kind);

    // What the lines call.
    void AddLine(CTradeLine* line);
    void RemoveLine(CTradeLine* line);
    double GetCursorPrice();
    std::shared_ptr<Veko::BaseItemData> GetStockInfo();
    Veko::STKPTR GetStockKey();
    double GetPriceTick();
    CTradeLineRelateWnd* RelateWnd() { return m_relateWnd; }
    void SetCurrentId(const std::wstring& id) { m_currentId = id; }
    CTradeLine* FindLine(const std::wstring& id);
    std::size_t LineCount() const { return m_lines.size(); }
    // A rebuild adds the last-price line (the time-sharing charts turn it off).
    void SetShowNowPriceLine(bool show) { m_showNowPriceLine = show; }
    // The cursor is held in the price area while a line is dragged.
    bool IsCursorClipped() const { return m_cursorClip; }
    // Another window took the mouse from a drag: it ends with nothing dropped.
    void OnCaptureLost();

    // TradeLineMgrI, the charts' names.
    void Lock() override;
    void Unlock() override;
    std::wstring GetCurrentLineId() override { return m_currentId; }
    CTradeLineI* GetCurrentLineEntry() override { return GetCurrentLine(); }
    bool IsDragging() override;
    bool IsCarried() override;
    bool HasLines() override;
    int OnLButtonDown(UINT flags, int x, int y) override { return OnLButtonDown(flags, POINT { x, y }); }
    int OnLButtonUp(UINT flags, int x, int y) override { return OnLButtonUp(flags, POINT { x, y }); }
    int OnMouseMove(UINT flags, int& hotKind, int x, int y) override { return OnMouseMove(flags, hotKind, POINT { x, y }); }
    int OnRButtonUp() override { return GetCurrentLineState(); }
    void LetMouseGo() override { LetCaptureGo(); }
    void SelectLine() override { ResetCurrentLine(); }
    int OnMenuCommand(POINT point, Json::Value& out) override { return HitTestForMenu(point, out); }
    void BuildContextMenu(const std::wstring& id) override { DeleteLine(id); }
    bool RebuildLines(const Veko::DataKey& key) override { return RebuildLines(key.Stock); }
    void DrawLines(HDC dc, POINT mouse, int decimals, const RECT& mainRect, double low, double high) override
    {
        DrawLines(dc, mouse, decimals, mainRect, high, low, true);
    }
    void DrawPriceLabels(HDC dc, const RECT& mainRect, int decimals, double low, double high) override;
    std::wstring AddTempAlarmLine() override;
    void ReloadSettings() override;
    void ResetSettingsFlag() override;

    // Read by the lines while they draw.
    int m_topOffset { 0 };
    // The drawing under way, numbered across all managers (0: none): the lines look the
    // chart's quote up once in it.
    std::uint64_t m_drawing { 0 };
    Json::Value m_contractInfo;
    Json::Value m_positions;
    std::map<int, std::vector<std::wstring>> m_stopRows;
    std::map<int, int> m_stopRowVolumes;
    std::map<int, std::vector<std::wstring>> m_orderRows;
    std::map<int, int> m_orderRowVolumes;
    Json::Value m_orders;
    double m_priceTick { 0 };
    std::wstring m_currentId;
    // The last price's tag as this drawing placed it (empty: none): the other lines' tags in the
    // strip keep clear of it.
    RECT m_nowPriceTag {};
    // The label width the lines measured once; 0 until measured again.
    int m_labelMeasure { 0 };

private:
    // Files the line under its id; a line whose id is taken is destroyed. False then.
    bool FileLine(CTradeLine* line);
    bool BuildOrderAndPositionLines(const Veko::STKPTR& key);
    // The last price's line drawn before the others, whose tags keep clear of its tag; null
    // when there is none.
    CTradeLine* DrawNowPriceLineFirst(HDC dc, POINT mouse, int decimals, const RECT& mainRect, double high, double low);
    // The orders whose move by a line is on its way drawn as pending at the new price.
    void ShowMovesOnTheirWay(const Json::Value& orders, const Json::Value& info, int accountType);
    bool BuildConditionLines(const Veko::STKPTR& key);
    bool BuildStopLines(const Veko::STKPTR& key);
    bool BuildAlarmLines(const Veko::STKPTR& key);
    // Lines of the cloud account bound to the active trade account (condition orders, stops).
    bool BuildBoundLines(const Veko::STKPTR& key, bool (TradeLineMgr::*add)(const Json::Value&, const Veko::STKPTR&));
    bool AddConditionLines(const Json::Value& account, const Veko::STKPTR& key);
    bool AddStopLines(const Json::Value& account, const Veko::STKPTR& key);
    // Exchange "54" and code "63" of the trade contract service's record of the key.
    bool ContractTexts(const Json::Value& account, const Veko::STKPTR& key, std::wstring& exchange,
                       std::wstring& code);
    bool TradeLocked();
    // The current line taken where the chart's cursor price stands; the line goes idle.
    void DropCurrentLine(CTradeLine& current);
    void ClipCursorToMainRect();
    void ReleaseCursorClip();
    // A drag holds the mouse with the host's capture, so that its button-up reaches the chart
    // wherever it happens, and another window taking it ends the drag.
    void HoldCapture();
    void LetCaptureGo();

    std::recursive_mutex m_lock;
    int m_lockDepth { 0 };
    CTradeLineRelateWnd* m_relateWnd;
    bool m_showNowPriceLine { true };
    std::map<std::wstring, std::unique_ptr<CTradeLine>> m_lines;
    bool m_relateWndBorrowed;
    bool m_cursorClip { false };
    // Where the current line was picked up, and whether the pointer has left that point since:
    // a line carried with the button held drops at the release; one picked up by a click drops
    // at the next click.
    POINT m_pickedAt {};
    bool m_carried { false };
};

// The lock for a scope.
class TradeLineLock {
public:
    explicit TradeLineLock(TradeLineMgr& mgr) : m_mgr(mgr) { m_mgr.Lock(); }
    ~TradeLineLock() { m_mgr.Unlock(); }
    TradeLineLock(const TradeLineLock&) = delete;
    TradeLineLock& operator=(const TradeLineLock&) = delete;

private:
    TradeLineMgr& m_mgr;
};
