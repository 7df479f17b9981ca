/*
 * Paints the title strip of an indicator pane: two image buttons, then for the indicators in turn
 * their title and the value of their lines at the cursor's bar. Everything is drawn into m_titleDC
 * and copied to the target in one step at the end. The variable x runs through the whole drawing
 * as the next free pixel, and an indicator's start and end become the rectangle stored in
 * m_titleItems. Those rectangles and the button rectangles count from the corner of the strip, not
 * of the window.
 */
#include <algorithm>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BarSearch.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/IndexInfo.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/IndicatorLabels.h"
#include "platform/gdiplus.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/util/DpiScale.h"

namespace {

// Draws an image button at (x, centred) scaled for the screen; false without the image.
bool GraphTitleButton(HDC dc, Gdiplus::Bitmap* image, int x, int stripHeight, RECT& rect, int& width)
{
    // Without an image, rect and width keep what the caller put in them.
    if (!image) return false;
    width = ScaleX(static_cast<int>(image->GetWidth()));
    const int height = ScaleY(static_cast<int>(image->GetHeight()));
    // Centres the picture in the strip: 12 pixels high in a strip of 20 starts at 4.
    const int top = (stripHeight - height) / 2;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(top),
                       static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height));
    rect = { x, top, x + width, top + height };
    return true;
}

}  // namespace

void CGraphIndex::DrawTitle(HDC dc, int, int)
{
    if (!dc || !m_titleDC || !m_context->GetItemData()) return;
    TrendChartI* chart = m_context->chart;
    CDataLib* lib = chart ? chart->GetSubIndexDataLib() : nullptr;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const int width = m_titleRect.right - m_titleRect.left;
    const int height = m_titleRect.bottom - m_titleRect.top;
    const RECT strip { 0, 0, width, height };
    HBRUSH back = chart && chart->ShowsHistory() ? ui->brushes.historyBack : ui->brushes.background;
    if (back) FillRect(m_titleDC, &strip, back);
    // The list is rebuilt on a complete pass; the early return above leaves the previous one in
    // place.
    m_titleItems.clear();

    std::vector<Veko::Utility::VirDate> axis;
    if (lib) lib->GetTimeAxis(axis);
    // The last bar is the default and also stays when the cursor's time is not on the axis. An
    // empty axis gives -1, which later means no bar.
    int position = static_cast<int>(axis.size()) - 1;
    Veko::Utility::VirDate cursor;
    if (chart && chart->GetCursorTime(cursor)) {
        for (int p = 0; p < static_cast<int>(axis.size()); ++p) {
            if (CompareBarTime(axis[static_cast<std::size_t>(p)], cursor) == 0) {
                position = p;
                break;
            }
        }
    }

    const int oldMode = SetBkMode(m_titleDC, TRANSPARENT);
    HGDIOBJ oldFont = ui->fonts.graphIndex.font ? SelectObject(m_titleDC, ui->fonts.graphIndex.font) : nullptr;
    int x = 0;
    int cycleWidth = 0;
    if (GraphTitleButton(m_titleDC, ui->images.indexCycle, 2, height, m_cycleButtonRect, cycleWidth)) x = cycleWidth + 4;
    int listWidth = 0;
    RECT listRect {};
    if (ui->images.indexDropDown) {
        // The width is needed before the call because the picture's own width sets its position.
        const int scaled = ScaleX(static_cast<int>(ui->images.indexDropDown->GetWidth()));
        if (GraphTitleButton(m_titleDC, ui->images.indexDropDown, scaled + 4, height, listRect, listWidth)) {
            // The clickable part starts two pixels into the picture.
            m_listButtonRect = { listWidth + 6, listRect.top, 2 * listWidth + 4, listRect.bottom };
            x += listWidth + 4;
        }
    }

    m_chartKey = m_context->GetIndicatorName();
    std::vector<const SubStockItem*> items;
    m_context->CollectEntryRefs(items);
    const int periodCode = m_context->CalcPeriodCode();
    const int itemDecimals = m_context->GetItemData()->Deci;
    // Counts across all indicators, so the palette goes on from one to the next instead of
    // starting again.
    int turn = 0;
    for (const SubStockItem* item : items) {
        // Indicators that no longer fit get no entry in m_titleItems either.
        if (x >= width || !lib) break;
        const Veko::KLineBar* bars = nullptr;
        const int barCount = lib->GetSeries(item->key.Stock, bars);
        // A copy: every later query refills the shared record.
        const IndexInfoRecord info = *QueryIndexInfo(item->resultName);
        if (info.id == 0) continue;
        // The position on the shared axis is translated by time, since an item's own series can
        // hold its bars at other indices.
        const int barIndex =
            position >= 0 && bars ? FindBarByTime(axis[static_cast<std::size_t>(position)], bars, barCount) : -1;
        std::vector<IndicatorLabelLine> lines;
        // A line without a record is still added, so that index j below remains the line's number
        // for GetIndexParamValue.
        for (int j = 0; j < info.info.lineCount; ++j) {
            IndicatorLabelLine line;
            _outputdata* record = nullptr;
            lib->GetOutput(*item, &record, j, nullptr);
            line.record = record;
            if (record) line.name = OutputLineName(*record);
            lines.push_back(std::move(line));
        }
        // Pixels used by this indicator so far, counted from x.
        int out = 0;
        if (!IndicatorTitleHidden(info, lines)) {
            const std::wstring title = IndicatorTitleText(info, periodCode);
            SIZE size {};
            GetTextExtentPoint32W(m_titleDC, title.c_str(), static_cast<int>(title.size()), &size);
            RECT box { x + 5, 0, std::min(x + static_cast<int>(size.cx) + 5, width), height };
            SetTextColor(m_titleDC, ui->colors.common);
            DrawTextW(m_titleDC, title.c_str(), static_cast<int>(title.size()), &box,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            out = size.cx + 5;
        }
        for (std::size_t j = 0; j < lines.size() && x + out < width; ++j) {
            const _outputdata* record = lines[j].record;
            if (!record || record->kind == 17) continue;
            int colour = record->colour;
            // A set rangeFlag takes a palette colour even over the record's own. The turn is used
            // up before the label can be refused below, so a line without a label still moves the
            // palette on.
            if ((TakesTitlePaletteColour(record->kind) && colour == -1) || item->rangeFlag) colour = PaletteColour(turn++);
            if (colour == -1) colour = static_cast<int>(ui->colors.common);
            // Without a bar or a stored value the label is made with 0.
            double value = 0;
            int direction = 0;
            if (barIndex >= 0) {
                const CalcParam* now = GetOutputValue(record, 0, barIndex);
                value = now ? CalcParamToDouble(*now) : 0;
                const CalcParam* before = barIndex >= 1 ? GetOutputValue(record, 0, barIndex - 1) : nullptr;
                if (before) {
                    const double previous = CalcParamToDouble(*before);
                    // Differences up to 1e-8 count as unchanged and get no arrow: 10.0 followed by
                    // 10.5 gives 1, by 9.5 gives -1. The first bar has nothing before it and stays
                    // 0.
                    if (std::abs(previous - value) > 1e-8) direction = value < previous ? -1 : 1;
                }
            }
            const int decimals = LineDecimals(*record, info, itemDecimals);
            std::wstring label;
            const double paramValue = GetIndexParamValue(item->resultName, static_cast<int>(j), periodCode);
            if (!IndicatorLineLabel(lines[j].name, value, decimals, paramValue, label)) continue;
            SIZE size {};
            GetTextExtentPoint32W(m_titleDC, label.c_str(), static_cast<int>(label.size()), &size);
            RECT box { x + out + 5, 0, std::min(x + out + static_cast<int>(size.cx) + 2, width), height };
            SetTextColor(m_titleDC, static_cast<COLORREF>(colour));
            DrawTextW(m_titleDC, label.c_str(), static_cast<int>(label.size()), &box,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            if (direction != 0 && ui->settings.indexTitleArrow) {
                DrawValueArrow(m_titleDC, box.left + size.cx - 3, height / 2, direction > 0, static_cast<COLORREF>(colour));
                // The arrow takes three more pixels than a label without one: a text 40 wide
                // advances by 45 instead of 42.
                out += size.cx + 5;
            } else {
                out += size.cx + 2;
            }
        }
        TitleItem titleItem;
        // The right edge equals the x of the next indicator, so neighbouring rectangles meet
        // without a gap.
        titleItem.rect = { x, 0, x + out + 2, height };
        titleItem.selection.key = item->key.Stock;
        titleItem.selection.indicator = info.id;
        titleItem.selection.graphIndex = m_graphNumber;
        titleItem.selection.name = item->resultName;
        m_titleItems.push_back(std::move(titleItem));
        x += out + 2;
    }
    SetBkMode(m_titleDC, oldMode);
    if (oldFont) SelectObject(m_titleDC, oldFont);

    // The previous title's width is included so that a shorter title wipes the rest of a longer
    // one: 300 before and 180 now copies 310 pixels, of which the tail is plain background.
    const int copyWidth = std::min(std::max(m_titleWidth, x) + 10, width - 1);
    if (copyWidth > 0) BitBlt(dc, m_titleRect.left + 1, m_titleRect.top + 1, copyWidth, height, m_titleDC, 0, 0, SRCCOPY);
    // Must follow the copy, which still needs the old width.
    m_titleWidth = x;
}
