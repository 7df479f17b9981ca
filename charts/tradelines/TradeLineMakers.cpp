/*
 * Builds the trade line managers for the K-line, tick and trend charts, and the concrete line
 * object for a given kind. MakeLibraryTradeLine is the factory TradeLineMgr uses until another is
 * set, and the manager it is given becomes the line's owner once the line is filed.
 */
#include "charts/tradelines/TradeLineMakers.h"

#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/AlarmDataLine.h"
#include "charts/tradelines/AlarmDataLineTemp.h"
#include "charts/tradelines/ConditionLine.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/PositionLine.h"
#include "charts/tradelines/PositionStopLine.h"
#include "charts/tradelines/PositionStopTemp.h"
#include "charts/tradelines/TradeLineGraphKLine.h"
#include "charts/tradelines/TradeLineMgr.h"

TradeLineMgrI* MakeKLineTradeLines(CKLineWindowBaseGraph* window)
{
    // The cast gives null for a null window as well as for another window type, and neither gets a
    // manager.
    auto* chart = dynamic_cast<CKLineWindowSingleGraph*>(window);
    if (!chart) return nullptr;
    // False marks the adapter as not borrowed: the manager deletes it in its destructor.
    return new TradeLineMgr(new CTradeLineGraphKLine(chart), false);
}

TradeLineMgrI* MakeTickTradeLines(CTradeLineRelateWnd* relate)
{
    if (!relate) return nullptr;
    return new TradeLineMgr(relate, true);
}

TradeLineMgrI* MakeTrendTradeLines(CTradeLineRelateWnd* relate)
{
    if (!relate) return nullptr;
    auto* lines = new TradeLineMgr(relate, true);
    // Must come before the first RebuildLines, which files a now-price line whenever this flag is
    // on.
    lines->SetShowNowPriceLine(false);
    return lines;
}

CTradeLine* MakeLibraryTradeLine(TradeLineMgr* mgr, int kind)
{
    switch (kind) {
    // Price alarms, the new alarm and condition orders.
    case TradeLineAlarm: return new CAlarmDataLine(mgr);
    case TradeLineAlarmTemp: return new CAlarmDataLineTemp(mgr);
    case TradeLineCondition: return new CConditionLine(mgr);
    // Orders and positions.
    case TradeLineOrder: return new COderLine(mgr);
    case TradeLinePosition: return new CPositionLine(mgr);
    // Stop settings (their sides live inside them) and the new stop being placed.
    case TradeLineStop: return new CPositionStopLine(mgr);
    case TradeLineStopTemp: return new CPositionStopTemp(mgr);
    // An unknown kind gives null, which the manager's builders skip.
    default: return nullptr;
    }
}
