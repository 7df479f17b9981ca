// The price-volume distribution's cells: the main grid's header and level rows, the nature
// grid's rows. Every cell is painted here, over the theme's background.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "controls/CustomGrid.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "ticks/DCPriceVolumeDetail.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// The names stay specific to this file: the library compiles in batches.
constexpr int PriceVolumeBarInset = 4;
constexpr int PriceVolumeNatureTextRoom = 60;
const wchar_t* const PriceVolumeNatureNames[NatureCount] = { L"多换", L"空换", L"双开", L"双平",
                                                             L"多开", L"空开", L"空平", L"多平" };

// Selects a font made from the theme's description for the life of the object.
class PriceVolumeFont {
public:
    PriceVolumeFont(HDC dc, const LOGFONTW& desc) : m_dc(dc), m_font(::CreateFontIndirectW(&desc))
    {
        m_old = ::SelectObject(m_dc, m_font);
    }
    ~PriceVolumeFont()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_font);
    }
    PriceVolumeFont(const PriceVolumeFont&) = delete;
    PriceVolumeFont& operator=(const PriceVolumeFont&) = delete;

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old {};
};

void PriceVolumeFill(HDC dc, const RECT& area, COLORREF colour)
{
    if (area.right <= area.left || area.bottom <= area.top) return;
    const HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &area, brush);
    ::DeleteObject(brush);
}

void PriceVolumeText(HDC dc, const std::wstring& text, RECT area, UINT align, COLORREF colour)
{
    if (area.right <= area.left) return;
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, align | DT_SINGLELINE | DT_VCENTER);
}

// Every second pixel of the rectangle's edge.
void PriceVolumeDottedFrame(HDC dc, const RECT& frame, COLORREF colour)
{
    if (frame.right - frame.left < 2 || frame.bottom - frame.top < 2) return;
    for (int x = frame.left; x < frame.right; x += 2) {
        ::SetPixel(dc, x, frame.top, colour);
        ::SetPixel(dc, x, frame.bottom - 1, colour);
    }
    for (int y = frame.top; y < frame.bottom; y += 2) {
        ::SetPixel(dc, frame.left, y, colour);
        ::SetPixel(dc, frame.right - 1, y, colour);
    }
}

// A bar of `length` pixels from `left` inside the frame's height, never past `limit`.
RECT PriceVolumeBar(const RECT& frame, int left, double length, int limit)
{
    const double wanted = std::isfinite(length) ? std::max(length, 0.0) : 0.0;
    const int from = std::min(left, limit);
    const int width = static_cast<int>(std::min<double>(wanted, limit - from));
    return { from, frame.top + 1, from + width, frame.bottom - 1 };
}

RECT PriceVolumeBarFrame(const RECT& cell, int side)
{
    return { cell.left + side + 2, cell.top + PriceVolumeBarInset, cell.right - side, cell.bottom - PriceVolumeBarInset };
}

}  // namespace

const Veko::PVEntry* CDCPriceVolumeDetail::LevelAtRow(int row) const
{
    if (row < 1 || row > static_cast<int>(levelPrices.size())) return nullptr;
    const auto found = levels.find(levelPrices[static_cast<std::size_t>(row - 1)]);
    return found == levels.end() ? nullptr : &found->second;
}

std::wstring CDCPriceVolumeDetail::ShareText(double part, double whole)
{
    const double share = whole != 0 ? part / whole * 100 : 0;
    return platform::FormatW(L"%.2f%%", std::isfinite(share) ? share : 0.0);
}

std::wstring CDCPriceVolumeDetail::LevelPriceText(std::int32_t price) const
{
    const auto advance = GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const std::int32_t valid = advance ? advance->PickValidValue(price, 0) : price;
    double value = static_cast<double>(valid) * displayMultiplier;
    if (item.PriceRate > 0) value /= item.PriceRate;
    return platform::FormatW(platform::FormatW(L"%%.%df", std::max(displayDeci, 0)).c_str(), value);
}

PriceVolumeBars CDCPriceVolumeDetail::LevelBars(const RECT& cell, const Veko::PVEntry& level) const
{
    PriceVolumeBars bars;
    bars.volumeText = { cell.left, cell.top, cell.left + sideColumnWidth, cell.bottom };
    bars.frame = PriceVolumeBarFrame(cell, sideColumnWidth);
    bars.shareText = { cell.left, cell.top, cell.right - sideColumnWidth, cell.bottom };
    const double room = std::max(0, static_cast<int>(rect.right - rect.left) - 4 * sideColumnWidth - barMargin);
    if (maxLevelVolume <= 0 || bars.frame.bottom - bars.frame.top < 3) return bars;
    // The two bars of the largest level reach a few pixels past the frame: the cell holds them.
    bars.down = PriceVolumeBar(bars.frame, bars.frame.left, level.SellVolume / maxLevelVolume * room, cell.right);
    bars.up = PriceVolumeBar(bars.frame, bars.down.right + 1, level.BuyVolume / maxLevelVolume * room, cell.right);
    return bars;
}

void CDCPriceVolumeDetail::DrawMainCellThunk(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top,
                                             int right, int bottom)
{
    if (user) static_cast<const CDCPriceVolumeDetail*>(user)->DrawMainCell(dc, row, col, { left, top, right, bottom });
}

void CDCPriceVolumeDetail::DrawNatureCellThunk(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top,
                                               int right, int bottom)
{
    if (user) static_cast<const CDCPriceVolumeDetail*>(user)->DrawNatureCell(dc, row, col, { left, top, right, bottom });
}

void CDCPriceVolumeDetail::DrawMainHeader(HDC dc, int col, const RECT& cell) const
{
    const PriceVolumeFont font(dc, QuoteTheme.headerFontDesc);
    const COLORREF colour = QuoteTheme.priceFlat;
    const int side = sideColumnWidth;
    if (col == 0) {
        PriceVolumeText(dc, L"成交价", cell, DT_CENTER, colour);
    } else if (col == 1) {
        PriceVolumeText(dc, L"成交量", { cell.left, cell.top, cell.left + side, cell.bottom }, DT_CENTER, colour);
        PriceVolumeText(dc, L"占比", { cell.left + side, cell.top, cell.right - side, cell.bottom }, DT_LEFT, colour);
        PriceVolumeText(dc, L"占比值", { cell.right - side, cell.top, cell.right, cell.bottom }, DT_RIGHT, colour);
    } else if (col == 2) {
        PriceVolumeText(dc, L"竞买率", cell, DT_RIGHT, colour);
    }
}

void CDCPriceVolumeDetail::DrawMainCell(HDC dc, int row, int col, const RECT& cell) const
{
    PriceVolumeFill(dc, cell, QuoteTheme.background);
    ::SetBkMode(dc, TRANSPARENT);
    if (row == 0) {
        DrawMainHeader(dc, col, cell);
        return;
    }
    const Veko::PVEntry* level = LevelAtRow(row);
    if (!level) return;
    const std::int32_t price = levelPrices[static_cast<std::size_t>(row - 1)];
    const PriceVolumeFont font(dc, QuoteTheme.numberFontDesc);
    if (col == 0) {
        const auto advance = GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        const std::int32_t reference = advance ? advance->GetRefPriceByKind(stock, PriceChangeMode) : price;
        PriceVolumeText(dc, LevelPriceText(price), cell, DT_CENTER, PriceColour(price, reference));
    } else if (col == 1) {
        const double both = level->BuyVolume + level->SellVolume;
        const COLORREF colour = price == maxLevelPrice ? QuoteTheme.volumeRatioSpeed : QuoteTheme.volumeAmountText;
        const PriceVolumeBars bars = LevelBars(cell, *level);
        const int lots = std::isfinite(both) ? static_cast<int>(both) : 0;
        PriceVolumeText(dc, platform::FormatW(L"%d", lots), bars.volumeText, DT_RIGHT, colour);
        PriceVolumeDottedFrame(dc, bars.frame, QuoteTheme.divider);
        PriceVolumeFill(dc, bars.down, QuoteTheme.priceFall);
        PriceVolumeFill(dc, bars.up, QuoteTheme.priceRise);
        PriceVolumeText(dc, ShareText(both, totalUp + totalDown), bars.shareText, DT_RIGHT, colour);
    } else if (col == 2) {
        PriceVolumeText(dc, ShareText(level->BidValue, level->BidValue + level->AskValue), cell, DT_RIGHT,
                        QuoteTheme.priceFlat);
    }
}

void CDCPriceVolumeDetail::DrawNatureCell(HDC dc, int row, int col, const RECT& cell) const
{
    PriceVolumeFill(dc, cell, QuoteTheme.background);
    if (row < 0 || row >= NatureCount) return;
    ::SetBkMode(dc, TRANSPARENT);
    const PriceVolumeFont font(dc, QuoteTheme.commonFontDesc);
    const COLORREF text = QuoteTheme.volumeAmountText;
    if (col == 0) {
        PriceVolumeText(dc, PriceVolumeNatureNames[row], cell, DT_CENTER, text);
        return;
    }
    if (col != 1) return;
    const int side = sideColumnWidth;
    PriceVolumeText(dc, platform::FormatW(L"%d", natureCounts[row]), { cell.left, cell.top, cell.left + side, cell.bottom },
                    DT_RIGHT, text);
    const RECT frame = PriceVolumeBarFrame(cell, side);
    PriceVolumeDottedFrame(dc, frame, QuoteTheme.divider);
    const bool fallSide = row == NatureShortSwap || row == NatureShortOpen || row == NatureLongClose;
    const COLORREF colour = fallSide ? QuoteTheme.priceFall : QuoteTheme.priceRise;
    const double room = (cell.right - cell.left) - ScaleX(PriceVolumeNatureTextRoom);
    const double share = natureShares[row];
    if (frame.bottom - frame.top >= 3) {
        if (row >= NatureLongOpen) {
            const double part = natureShares[NatureCount + row - NatureLongOpen];
            const RECT partBar = PriceVolumeBar(frame, frame.left, static_cast<int>(room * part) / 100, cell.right);
            PriceVolumeFill(dc, partBar, text);
            PriceVolumeFill(dc, PriceVolumeBar(frame, partBar.right + 2, static_cast<int>(room * (share - part)) / 100, cell.right),
                            colour);
        } else {
            PriceVolumeFill(dc, PriceVolumeBar(frame, frame.left, static_cast<int>(room * share) / 100, cell.right), colour);
        }
    }
    PriceVolumeText(dc, platform::FormatW(L"%.2f%%", share), { cell.right - side, cell.top, cell.right, cell.bottom },
                    DT_RIGHT, text);
}

}  // namespace zrfunc
