#include "charts/tradelines/TradeLineMakers.h"

#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/AlarmDataLine.h"
#include "charts/tradelines/AlarmDataLineTemp.h"
#include "charts/tradelines/ConditionLine.h"
#include "charts/tradelines/TradeLineGraphKLine.h"
#include "charts/tradelines/TradeLineMgr.h"

TradeLineMgrI* MakeKLineTradeLines(CKLineWindowBaseGraph* window)
{
    auto* chart = dynamic_cast<CKLineWindowSingleGraph*>(window);
    if (!chart) return nullptr;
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
    lines->SetShowNowPriceLine(false);
    return lines;
}

CTradeLine* MakeLibraryTradeLine(TradeLineMgr* mgr, int kind)
{
    switch (kind) {
    case TradeLineAlarm: return new CAlarmDataLine(mgr);
    case TradeLineAlarmTemp: return new CAlarmDataLineTemp(mgr);
    case TradeLineCondition: return new CConditionLine(mgr);
    default: return nullptr;
    }
}
