// CDataListCtrl: the strip list of the tick displays. It reads its rows from the display's
// tick data buffer, formats each cell by its column's kind (time, price, change, volume,
// opening, closing, tick nature) and, when new ticks arrive, repaints only the strips whose
// first or last row changed, and of a strip that only gained rows only the new rows. The
// reference price of the change and the price colours is read once per paint. Its colours and
// fonts come from the strip list theme unless its owner gives them (UseColours).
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

    // The index of the buffer's row that row `row` of strip `strip` shows, -1 for none.
    int RowIndex(int strip, int row) const;
    // The colours of the cells from now on, in place of the strip list theme's; the rows are
    // written in the header font.
    void UseColours(const StripListColours& given);
    // The next paint draws every strip, also those whose first and last rows stayed.
    void RedrawAllStrips() { redrawAll = true; }
    // The reference price the cells compare with, as the last paint read it.
    std::int32_t ReferencePrice() const { return referencePrice; }

    // The text and colour of a cell; empty when the cell shows no row.
    std::wstring CellText(int strip, int row, int column, COLORREF& colour) const;

    void PreparePaint() override;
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
    std::int32_t ReadReferencePrice() const;
    // The row's open-interest change against the previous row (or the quote's previous open
    // interest for the buffer's first row).
    double OpenInterestChange(int rowIndex) const;
    std::wstring RowText(const TickRow& row, int rowIndex, int kind, COLORREF& colour) const;
    // The rows added below the last one strip `s` drew, each copied as it is drawn; false when
    // the strip must be drawn whole.
    bool DrawAddedRows(HDC dc, int s);

    bool ownColours { false };
    bool redrawAll { false };
    std::int32_t referencePrice { 0 };
    bool referenceRead { false };
};

}  // namespace zrfunc
