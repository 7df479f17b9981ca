// CSubMemList: one strip of a strip list, a complete little table (header and rows) drawn into
// its own off-screen bitmap and copied to the window with one BitBlt.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace zrfunc {

class CSimpleListCtrl;

class CSubMemList {
public:
    CSubMemList() = default;
    virtual ~CSubMemList();
    CSubMemList(const CSubMemList&) = delete;
    CSubMemList& operator=(const CSubMemList&) = delete;

    // A memory DC compatible with `dc` holding a width × height bitmap.
    virtual void Create(HDC dc, int x, int y, int width, int height);
    // Fonts, background, header, rows and frame into the bitmap, then the bitmap to `dc`.
    virtual void Draw(HDC dc);
    virtual void SetIndex(int index);
    // Rows first to first + min(count, rowsPerStrip) - 1, then the band one row high at the
    // first row to `dc`.
    virtual void DrawRowRange(HDC dc, int first, int count);
    virtual void FillBackground(HBRUSH brush);
    virtual void DrawFrame(HPEN pen);
    virtual void Blit(HDC dc);
    virtual void DrawHeader();
    virtual void DrawHeaderCell(HDC dc, int column, const RECT& rect);
    virtual void DrawRows();
    virtual void DrawCell(HDC dc, int row, int column, const RECT& rect);

    // What the data list last drew here: the sequence numbers of its first and last rows and
    // the last row drawn, -1 before anything was.
    std::int32_t firstSeq { -1 };
    std::int32_t lastSeq { -1 };
    int drawnRows { -1 };
    HDC memDC {};
    HBITMAP bitmap {};
    int width { 0 };
    int height { 0 };
    int x { 0 };
    int y { 0 };
    int index { 0 };
    CSimpleListCtrl* owner { nullptr };

private:
    RECT CellRect(int row, int column) const;
};

}  // namespace zrfunc
