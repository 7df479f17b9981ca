/*
 * Paints one output line by handing it to the drawing function for its kind. FormulaOutputRenderer
 * first drops kinds that have nothing to draw, then sets up the cache scope, the device context
 * guard and the shared FormulaDrawCall that the chosen function works on. Two of the kinds play a
 * sound or send a mail instead of painting.
 */
#include "charts/layers/FormulaOutputRenderer.h"

#include "FormulaDraw.h"
#include "FormulaDrawBars.h"
#include "charts/layers/FormulaGdiCache.h"

void FormulaOutputRenderer(HDC dc, int colour, int width, const _outputdata* line, const Veko::KLineBar* bars,
                           int barCount, const std::vector<Veko::Utility::VirDate>& axis,
                           const Veko::BaseItemData& item, FormulaDrawContext& context, const RECT& plot)
{
    // A missing line draws as kind 1: nothing.
    const int kind = line ? line->kind : 1;
    // Negative kinds pass this check and end in the default case of the second switch.
    if (kind >= FormulaDrawKindCount) return;
    switch (kind) {
    case 1:
    case 29: return;
    default: break;
    }
    // Must be declared before the restore guard. Locals are destroyed in reverse order, so the
    // guard ends first and the scope's trimming, which deletes pens and brushes, comes after it;
    // GDI does not delete an object still selected into a device context.
    FormulaGdiCallScope pinned;
    FormulaDcRestore restore(dc);
    FormulaDrawCall call(dc, colour, width, line, bars, barCount, axis, item, context, plot);
    switch (kind) {
    case 0: FormulaDrawCurve(call, PS_SOLID); break;
    case 30: FormulaDrawCurve(call, PS_DASH); break;
    case 33: FormulaDrawCurve(call, PS_DOT); break;
    case 34: FormulaDrawCurve(call, PS_DASHDOT); break;
    case 35: FormulaDrawCurve(call, PS_DASHDOTDOT); break;
    case 2:
    case 4:
    case 5: FormulaDrawDots(call, kind); break;
    case 3:
    case 6: FormulaDrawSticks(call); break;
    case 7: FormulaDrawVolumeSticks(call); break;
    case 8:
    case 9:
    case 10:
    case 11: FormulaDrawArrows(call, kind); break;
    case 18: FormulaDrawTwoPointLines(call); break;
    case 20: FormulaDrawRays(call); break;
    case 23: FormulaDrawSegmentColoured(call); break;
    case 24: FormulaDrawClippedLine(call); break;
    case 26: FormulaDrawVerticalLines(call); break;
    case 12: FormulaDrawBars(call); break;
    case 17: FormulaDrawCandles(call); break;
    case 25: FormulaDrawStickLines(call); break;
    case 22: FormulaDrawFill(call); break;
    case 28: FormulaDrawBackgroundColumns(call); break;
    case 15: FormulaDrawGradient(call); break;
    case 31: FormulaDrawVolumeByPrice(call); break;
    case 13:
    case 14:
    case 16:
    case 19:
    case 21: FormulaDrawPlaced(call, kind); break;
    case 27: FormulaDrawFixedText(call); break;
    case 32: FormulaPlayAlertSound(call); break;
    case 36: FormulaDrawAlertText(call); break;
    case 37: FormulaSendAlertMail(call); break;
    default: break;
    }
}
