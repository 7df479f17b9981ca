// The three drawing passes of a K-line layer: the background kinds first, then every other
// output line (alerts once per rising edge), then the kind 31 outputs over the title row.
#include <cfloat>
#include <cwctype>

#include "charts/kline/KGraphIndex.h"
#include "charts/kline/KLineWindowBaseGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/IndexInfo.h"
#include "charts/trendindex/IndicatorLabels.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace {

// These kinds belong to the background pass; the line pass skips them by the same test, so none is
// drawn twice.
bool KGraphPassBackground(int kind) { return kind == 13 || kind == 15 || kind == 28; }

// Kinds that take a palette colour when their own colour is -1.
bool KGraphPassLineKind(int kind)
{
    switch (kind) {
    case 0: case 2: case 4: case 5: case 6: case 18: case 20: case 22: case 23: case 24: case 25: case 26: case 30:
    case 33: case 34: case 35:
        return true;
    default:
        return false;
    }
}

// A missing value counts as false, so an alert without data does not go off.
bool KGraphPassHolds(const CalcParam* value) { return value && CalcParamIsTrue(*value); }

bool KGraphPassSameCode(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// Palette names are counted from 1; past the eighth they count on from the first.
int KGraphPassPalette(int number) { return PaletteColour(((number - 1) % 8 + 8) % 8); }

}  // namespace

// With overlays or overlay indexes on the main layer, or with m_mainOnly set, just the entries of
// the main index are drawn; otherwise every entry passes.
bool CKGraphIndex::PassesFilter(const SubStockItem& entry)
{
    const bool overlaid =
        m_layer == 0 && m_owner && (m_owner->GetOverlayStockCount() > 0 || m_owner->IsShowOverlayIndexes());
    if ((overlaid || m_mainOnly) && entry.resultName != m_mainName) return false;
    return true;
}

// Compares market, code without regard to case, result name and pane. The owner must be present,
// which the drawing entry points check beforehand.
bool CKGraphIndex::IsSelected(const SubStockItem& entry)
{
    const ChartSelection& selection = m_owner->GetSelection();
    return selection.key.MarketID == entry.key.Stock.MarketID &&
           KGraphPassSameCode(selection.key.VKCode, entry.key.Stock.VKCode) && selection.name == entry.resultName &&
           selection.graphIndex == m_layer;
}

// Prepares the shared context for one output line. The extremes and their positions are not
// touched here, so they carry over from line to line until Paint clears the context.
void CKGraphIndex::FillContext(int first, int count, double minimum, double maximum, double xOffset, bool selected,
                               bool main, bool cachePass, bool incremental)
{
    const bool top = m_layer == 0;
    m_context.bandMarks = &m_owner->m_swingPoints;
    m_context.visibleCount = count;
    m_context.firstIndex = first;
    // The origin stays at the first shown bar even when drawing starts further right, as it does
    // for the tail of an incremental paint.
    m_context.originIndex = m_firstBar;
    m_context.scaleKind = top ? m_owner->GetCoordSystem() : 1;
    m_context.gap = m_barGap;
    m_context.bodyWidth = m_barWidth;
    m_context.minimum = minimum;
    m_context.maximum = maximum;
    m_context.xOffset = xOffset;
    m_context.reversed = (top ? m_owner->IsReverseCoord() : m_owner->IsReverseSub()) ? 1 : 0;
    m_context.selected = selected ? 1 : 0;
    m_context.extremesLabels = main ? 1 : 0;
    m_context.matchByTime = top && m_owner->GetOverlayStockCount() > 0 ? 1 : 0;
    m_context.partialPass = cachePass ? 1 : 0;
    m_context.continued = incremental ? 1 : 0;
    m_context.spanCount = m_shownBars;
    m_context.decimals = m_owner->GetPriceDecimals();
}

// Relies on m_entries as filled by Paint. The flag incremental is a local copy that both passes
// get by reference: if the background pass clears it, the line pass sees the change.
void CKGraphIndex::DrawIndicators(HDC dc, int first, int count, bool incremental, bool cachePass)
{
    if (!dc || !m_owner || count < 0) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || m_owner->IsInactive()) return;
    m_mainName = m_owner->GetPaneMainIndexName(m_layer);
    m_itemRef = quotes->GetItemData(m_owner->GetDataKey().Stock);
    if (!m_itemRef) return;
    m_item = *m_itemRef;
    CDataLib* lib = m_owner->GetDataLib();
    if (!lib) return;
    lib->GetTimeAxis(m_axis);
    DrawBackgroundPass(dc, first, count, incremental, cachePass);
    DrawLinePass(dc, first, count, incremental, cachePass, false);
}

// Runs apart from Paint, so it fetches the instrument, the time axis and the entries again.
void CKGraphIndex::DrawTopIndicators(HDC dc, int first, int count)
{
    if (!dc || !m_owner || count < 0 || m_layer != 0 || !m_kind31) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || m_owner->IsInactive()) return;
    m_itemRef = quotes->GetItemData(m_owner->GetDataKey().Stock);
    if (!m_itemRef) return;
    m_item = *m_itemRef;
    CDataLib* lib = m_owner->GetDataLib();
    if (!lib) return;
    lib->GetTimeAxis(m_axis);
    m_entries.clear();
    m_owner->GetPaneIndexRequests(m_layer, m_entries);
    bool incremental = false;
    DrawLinePass(dc, first, count, incremental, false, true);
}

void CKGraphIndex::DrawBackgroundPass(HDC dc, int first, int count, bool& incremental, bool cachePass)
{
    // The tail of an incremental paint lies over a bitmap that already has its background, and
    // filling it again would cover the finished bars.
    if (!cachePass && incremental) return;
    CDataLib* lib = m_owner->GetDataLib();
    for (const SubStockItem& entry : m_entries) {
        if (!PassesFilter(entry)) continue;
        const int lines = QueryIndexInfo(entry.resultName)->info.lineCount;
        const Veko::KLineBar* bars = nullptr;
        const int barCount = lib->GetSeries(entry.key.Stock, bars);
        for (int i = 0; i < lines; ++i) {
            _outputdata* line = nullptr;
            lib->GetOutput(entry, &line, i, nullptr);
            if (!line || !KGraphPassBackground(line->kind)) continue;
            incremental = false;
            FillContext(first, count, m_minimum, m_maximum, 0, IsSelected(entry), false, cachePass, incremental);
            // If the time axis ends before the first shown bar, there is nothing to place and the
            // renderer is not called.
            if (static_cast<int>(m_axis.size()) > m_firstBar)
                FormulaOutputRenderer(dc, line->colour, line->width, line, bars, barCount, m_axis, m_item, m_context,
                                      m_dataArea);
        }
    }
}

// Draws either the kind 31 outputs or all the other lines, depending on topPass. The normal pass
// also notes in m_kind31 whether a top pass is needed, and so resets that flag at its start.
void CKGraphIndex::DrawLinePass(HDC dc, int first, int count, bool& incremental, bool cachePass, bool topPass)
{
    CDataLib* lib = m_owner->GetDataLib();
    if (!topPass) m_kind31 = false;
    const bool overlays = m_layer == 0 && m_owner->GetOverlayStockCount() > 0;
    const bool relative = m_owner->IsRelativeCoord() == 1;
    const int start = overlays ? 1 : 0;
    int counter = start;
    int number = 0;
    const int dates = static_cast<int>(m_axis.size());
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        const SubStockItem& entry = m_entries[e];
        if (!PassesFilter(entry)) continue;
        ++number;
        const Veko::KLineBar* bars = nullptr;
        const int barCount = lib->GetSeries(entry.key.Stock, bars);
        double xOffset = 0;
        if (!topPass && incremental && !cachePass) {
            const int j = std::min(first + count, dates);
            const double pitch = m_barWidth + m_barGap;
            // Shift of the tail from the first shown bar, as a difference of whole pixels so that
            // rounding matches a full drawing. With first bar 100, a tail of 6 from 144 and a
            // pitch of 8, j is 150 and the shift is 395 - 43 = 352, or 44 bars.
            xOffset = static_cast<int>((j - m_firstBar - 1) * pitch + 3) - static_cast<int>((j - first - 1) * pitch + 3);
        }
        const IndexInfoRecord* info = QueryIndexInfo(entry.resultName);
        // The entry has been counted in number by now, so under overlays a skipped entry still
        // uses up a colour.
        if (!info || info->id == 0) continue;
        const int lines = info->info.lineCount;
        const int place = info->info.place;
        double minimum = m_minimum;
        double maximum = m_maximum;
        const bool relativeOverlay = overlays && relative;
        // These entries don't share the pane's axis and are drawn on their own range; one without
        // a range is left out.
        if (relativeOverlay || entry.kind == 3 || place == 4) {
            if (!lib->GetItemRange(entry, m_firstBar, m_firstBar + m_shownBars, minimum, maximum, relativeOverlay))
                continue;
        }
        // Just the main index of the layer's own instrument gets the labels at its highest and
        // lowest point.
        const bool main = !topPass && entry.resultName == m_mainName && entry.key == m_dataKey;
        const bool selected = IsSelected(entry);
        for (int i = 0; i < lines; ++i) {
            _outputdata* line = nullptr;
            lib->GetOutput(entry, &line, i, nullptr);
            if (!line) continue;
            const int kind = line->kind;
            if (topPass) {
                if (kind != 31) continue;
            } else {
                if (KGraphPassBackground(kind)) continue;
                if (line->width == 0 && HiddenAtWidthZero(kind)) continue;
                if (kind == 31) {
                    m_kind31 = true;
                    continue;
                }
                // The stored state spans paints. An alert that turns on is drawn and stored as 1,
                // is skipped while it stays on, and going off stores 0, so the next time it turns
                // on it is drawn again. Without further values the state is left alone.
                if (kind == 32 || kind == 37) {
                    if (line->further && line->furtherLength > 0) {
                        const bool on = KGraphPassHolds(GetOutputValue(line, 1, 0));
                        if (lib->GetLineState(entry, i) == 1 && on) continue;
                        lib->SetLineState(entry, i, on ? 1 : 0);
                    }
                } else if (kind == 36) {
                    // Kind 36 follows the same scheme but is judged by the last of its values.
                    if (line->values && line->count > 0) {
                        const bool on = KGraphPassHolds(&line->values[line->count - 1]);
                        if (on && lib->GetLineState(entry, i) == 1) continue;
                        lib->SetLineState(entry, i, on ? 1 : 0);
                    }
                }
                // Holds for this line and, through the reference, for all that follow.
                if (kind == 20) incremental = false;
            }
            int colour = line->colour;
            // A line's own colour is kept unless it is -1 or the entry has rangeFlag set, which
            // replaces any colour.
            if ((KGraphPassLineKind(kind) && colour == -1) || entry.rangeFlag ||
                (entry.kind == 2 && colour == -1 && kind != 17 && kind != 12)) {
                // Without overlays the lines take palette 1 to 8 in turn, and the ninth starts
                // again at 1. With overlays the counter stands at 1 and colours go by entry: if
                // three entries all pass the filter, they get 2, 3 and, being last, 1.
                const int k = counter < 8 ? counter : start;
                if (overlays) {
                    colour = e + 1 == m_entries.size() ? KGraphPassPalette(1) : KGraphPassPalette(k + number);
                } else {
                    colour = KGraphPassPalette(k + 1);
                    counter = k + 1;
                }
            }
            FillContext(first, count, minimum, maximum, topPass ? 0 : xOffset, selected, main, !topPass && cachePass,
                        !topPass && incremental);
            if (m_firstBar < dates)
                FormulaOutputRenderer(dc, colour, line->width, line, bars, barCount, m_axis, m_item, m_context,
                                      m_dataArea);
        }
    }
}

// Tells Paint to draw in full: background kinds and kind 20 can't be continued from a kept bitmap.
// It reads m_entries, and without a data library the answer is false.
bool CKGraphIndex::HasBackgroundKinds()
{
    CDataLib* lib = m_owner ? m_owner->GetDataLib() : nullptr;
    if (!lib) return false;
    for (const SubStockItem& entry : m_entries) {
        const int lines = QueryIndexInfo(entry.resultName)->info.lineCount;
        for (int i = 0; i < lines; ++i) {
            _outputdata* line = nullptr;
            lib->GetOutput(entry, &line, i, nullptr);
            if (line && (KGraphPassBackground(line->kind) || line->kind == 20)) return true;
        }
    }
    return false;
}
