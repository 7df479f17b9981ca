// What the tick chart's sources share: the option reads of "行情配置", the service look-ups and
// the record of what a paint showed.
#pragma once

#include <string>
#include <vector>

#include "charts/tick/TickChartRecords.h"
#include "charts/tick/TickGraph.h"

#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {
class DrawOrderI;
}

namespace tick_graph_detail {

// The contract kinds whose volume pane also shows the open interest.
inline bool IsOpenInterestKind(int kind) { return (kind >= 100 && kind <= 102) || (kind >= 110 && kind <= 112); }

// The "行情配置" section of the global options; null without the option service.
Json::Value QuoteConfig();
bool QuoteFlag(const Json::Value& config, const wchar_t* key, bool fallback);
// A value of another type than a number reads as the fallback.
int QuoteInt(const Json::Value& config, const wchar_t* key, int fallback);
// Runs an instruction when the instruction service is there.
void RunInstruction(const std::wstring& name, const Json::Value& params);

// Everything besides the ticks' points that a paint of the page depends on; two paints with equal
// frames draw the same axes, grids, labels and title.
struct PaintedFrame {
    HDC page {};
    HDC host {};
    RECT rect {};
    RECT local {};
    RECT chartRect {};
    RECT priceArea {};
    RECT volumeArea {};
    RECT functionBar {};
    POINT titlePos {};
    POINT volumeTitlePos {};
    int margins[4] {};
    float tickSpacing { 0 };
    int capacity { 0 };
    int priceMax { 0 };
    int priceMin { 0 };
    int priceStep { 0 };
    int priceMagnification { 0 };
    int priceLineCount { 0 };
    int volumeLineCount { 0 };
    int openInterestMax { 0 };
    int openInterestMin { 0 };
    double maxVolume { 0 };
    TickSegment topLine;
    TickSegment secondLine;
    TickSegment referenceLine;
    int decimals { 0 };
    int priceFactor { 0 };
    int infoKind { 0 };
    int viewCombination { 0 };
    int volumeUnit { 0 };
    int mainMark { 0 };
    int changeMethod { 0 };
    // The first volume bar's colour is against it (red-green bars only).
    double referencePrice { 0 };
    double priceShare { 0 };
    bool infoVisible { false };
    bool crossMode { false };
    bool averageShown { false };
    bool barsShown { false };
    bool interestShown { false };
    TickChartSwitches switches;
    // Lines past the counts are zero.
    TickGridLine priceGrid[TickGridLineCount] {};
    TickGridLine volumeGrid[TickGridLineCount] {};

    bool operator==(const PaintedFrame&) const = default;
};

// One visible tick's points: price, average, volume bar top, open interest; and its price, which
// colours red-green bars.
struct PaintedPoint {
    int x { 0 };
    int priceY { 0 };
    int averageY { 0 };
    int volumeY { 0 };
    int interestY { 0 };
    int now { 0 };

    bool operator==(const PaintedPoint&) const = default;
};

struct PaintedView {
    // False when the paint had something a later paint cannot take over (a trade line whose
    // place is not known beforehand, the magnifier, an order being drawn, a view away from the
    // latest tick, wide pens).
    bool valid { false };
    PaintedFrame frame;
    int first { 0 };
    std::vector<PaintedPoint> points;
    // What the trade lines covered, in the page's coordinates.
    std::vector<RECT> lineBoxes;
};

}  // namespace tick_graph_detail
