// The formula output renderer: draws one output line of an indicator calculation into a
// chart's plot area. The indicator layers fill a FormulaDrawContext and call it once per line
// while they paint. User-interface thread only.
#pragma once

#include <vector>

#include "platform/wingdi.h"

class _outputdata;
class PeakValleyMarks;

namespace Veko {
struct KLineBar;
struct BaseItemData;
namespace Utility {
class VirDate;
}
}  // namespace Veko

// What the calling layer tells the renderer about the view; the extremes are written back.
struct FormulaDrawContext {
    const PeakValleyMarks* bandMarks { nullptr };
    int visibleCount { 0 };
    int firstIndex { 0 };
    int originIndex { 0 };
    // 2 logarithmic, anything else linear.
    int scaleKind { 0 };
    double gap { 0 };
    double bodyWidth { 0 };
    double minimum { 0 };
    double maximum { 0 };
    // Added to the x of the kinds measured from the first index.
    double xOffset { 0 };
    unsigned char reversed { 0 };
    unsigned char selected { 0 };
    unsigned char extremesLabels { 0 };
    unsigned char matchByTime { 0 };
    unsigned char partialPass { 0 };
    unsigned char continued { 0 };
    double lowestLow { 0 };
    double highestHigh { 0 };
    int xOfLowest { 0 };
    int xOfHighest { 0 };
    int yOfLowest { 0 };
    int yOfHighest { 0 };
    // Axis positions from the origin to the plot's right edge.
    int spanCount { 0 };
    // -1 takes the instrument's.
    int decimals { -1 };
};

inline constexpr int FormulaDrawKindCount = 38;

void FormulaOutputRenderer(HDC dc, int colour, int width, const _outputdata* line, const Veko::KLineBar* bars,
                           int barCount, const std::vector<Veko::Utility::VirDate>& axis,
                           const Veko::BaseItemData& item, FormulaDrawContext& context, const RECT& plot);
