// A trade-line manager of the library that counts how many were made and deleted, for the
// tests of the charts that own one. Test thread only.
#pragma once

#include "charts/tradelines/TradeLineMakers.h"
#include "charts/tradelines/TradeLineMgr.h"

namespace chartstest {

struct TradeLineCounts {
    int made { 0 };
    int freed { 0 };
};

inline TradeLineCounts& CountedTradeLines()
{
    static TradeLineCounts counts;
    return counts;
}

class CountingTradeLineMgr : public TradeLineMgr {
public:
    CountingTradeLineMgr(CTradeLineRelateWnd* relate, bool showNowPrice) : TradeLineMgr(relate, true)
    {
        SetShowNowPriceLine(showNowPrice);
        ++CountedTradeLines().made;
    }
    ~CountingTradeLineMgr() override { ++CountedTradeLines().freed; }
};

inline TradeLineMgrI* MakeCountingTickLines(CTradeLineRelateWnd* relate) { return new CountingTradeLineMgr(relate, true); }
inline TradeLineMgrI* MakeCountingTrendLines(CTradeLineRelateWnd* relate) { return new CountingTradeLineMgr(relate, false); }

}  // namespace chartstest
