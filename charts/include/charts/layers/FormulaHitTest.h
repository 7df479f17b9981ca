// Whether a mouse point lies on a formula output line, for the indicator layers that select the
// line under a click. The arguments read as the renderer's (FormulaOutputRenderer.h).
#pragma once

#include <vector>

#include "platform/wingdi.h"

class _outputdata;

namespace Veko {
struct KLineBar;
namespace Utility {
class VirDate;
}
}  // namespace Veko

// `valueBound` limits the calculation index of every kind but the curves; `scaleKind` 2 is
// logarithmic. Curves, dots, sticks, volume sticks, bars, candles and stick lines can be hit;
// any other kind never is.
bool HitTestOutputLine(POINT point, const RECT& plot, int firstIndex, int count, int scaleKind,
                       const std::vector<Veko::Utility::VirDate>& axis, const Veko::KLineBar* bars, int barCount,
                       const _outputdata* line, int valueBound, bool reversed, double bodyWidth, double gap,
                       double minimum, double maximum);
