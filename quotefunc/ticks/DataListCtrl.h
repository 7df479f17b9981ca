// CDataListCtrl: the strip list of the tick displays. It reads its rows from the display's
// tick data buffer, formats each cell by its column's kind (time, price, change, volume,
// opening, closing, tick nature) and, when new ticks arrive, repaints only the strips whose
// first or last row changed.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "ticks/SimpleListCtrl.h"
#include "ticks/StripListTheme.h"

namespace zrfunc {

struct TickDataBuffer;
struct TickRow;

// The tick nature of a row: volume v, open-interest change d, direction 1 buy, else sell.
std::wstring TickNatureText(double volume, double openInterestChange, int direction);

class CDataListCtrl : public CSimpleListCtrl {
    DECLARE_DYNAMIC(CDataListCtrl)

public:
    CDataListCtrl() = default;
    ~CDataListCtrl() override;

    // The display's buffer (not owned); it gives the rows per strip.
    void SetData(const TickDataBuffer* buffer);
    const TickDataBuffer* GetData() const { return data; }

    // The index of the row before the first one that row `row` of strip `strip` shows; the
    // cell shows row index + 1 when that is below the row count. -1 when it starts the buffer.
    int RowBefore(int strip, int row) const;

    // The text and colour of a cell; empty when the cell shows no row.
    std::wstring CellText(int strip, int row, int column, COLORREF& colour) const;

    bool RepaintChangedStrips() override;
    void DrawCell(HDC dc, int strip, int row, int column, const RECT& rect) override;
    // The fonts, and the theme colours the cells are drawn in, read once per strip drawn.
    void RefreshFonts() override;

    const TickDataBuffer* data { nullptr };
    HFONT rowFont {};
    LOGFONTW rowLogFont {};
    HFONT secondFont {};
    LOGFONTW secondLogFont {};
    StripListColours colours { ReadStripListColours() };

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyRowsPerStrip();
    // The row's open-interest change against the previous row (or the quote's previous open
    // interest for the buffer's first row).
    double OpenInterestChange(int rowIndex) const;
    std::wstring RowText(const TickRow& row, int rowIndex, int kind, std::int32_t reference, COLORREF& colour) const;
};

}  // namespace zrfunc
