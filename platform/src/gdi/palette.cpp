// Logical palettes as true-colour no-ops, and the default palette that PALETTEINDEX reads.
#include <algorithm>
#include <climits>

#include "gdi_internal.h"

namespace platform::gdi {
namespace {

// The twenty static colours of the default palette, in Windows' order.
constexpr COLORREF kDefaultColors[] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
    RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
    RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};
// Bounds the index in ResolveColor; the table has 20 entries, so 19 is the last valid one.
constexpr std::size_t kDefaultCount = std::size(kDefaultColors);

// The raw pointer points into the object that `holder` keeps alive, so callers must keep `holder`
// in scope for as long as they use it. A null result covers both an unknown handle and a handle of
// another kind.
PaletteData* PaletteOf(HPALETTE palette, ObjectPtr& holder)
{
    holder = GetObject(palette.value, OBJ_PAL);
    return holder ? holder->palette() : nullptr;
}

}  // namespace

COLORREF ResolveColor(COLORREF color)
{
    // A top byte of 1 marks a palette index instead of a colour: 0x01000009 picks entry 9,
    // RGB(166, 202, 240).
    if ((color >> 24) == 0x01) {
        const std::size_t index = color & 0xFFFF;
        // An index past the palette reads entry 0, as Windows does.
        return kDefaultColors[index < kDefaultCount ? index : 0];
    }
    // Any other top byte is dropped, leaving the plain 24-bit colour.
    return color & 0xFFFFFF;
}

// The object is returned without a handle; StockTable adds it to the object table and marks it as
// stock.
ObjectPtr NewDefaultPalette()
{
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_PAL;
    PaletteData data;
    data.entries.assign(std::begin(kDefaultColors), std::end(kDefaultColors));
    object->data = std::move(data);
    return object;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palNumEntries == 0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return HPALETTE();
    }
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_PAL;
    PaletteData data;
    // Each entry is stored as one word, the colour in the low 24 bits and peFlags in the top byte,
    // so GetPaletteEntries can give the flags back.
    const PALETTEENTRY* entries = palette->palPalEntry;
    for (WORD i = 0; i < palette->palNumEntries; ++i)
        data.entries.push_back(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue) |
                               (static_cast<std::uint32_t>(entries[i].peFlags) << 24));
    object->data = std::move(data);
    return HPALETTE(AddObject(object));
}

HPALETTE CreateHalftonePalette(HDC)
{
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_PAL;
    PaletteData data;
    data.entries.assign(std::begin(kDefaultColors), std::end(kDefaultColors));
    // Six levels per channel, 0 to 255 in steps of 51, give 216 colours; with the 20 static ones
    // that makes 236.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) data.entries.push_back(RGB(r * 51, g * 51, b * 51));
    // Greys 12, 24 and so on up to 240 fill the 20 places left, which brings the palette to 256.
    for (int grey = 1; data.entries.size() < 256; ++grey) {
        const BYTE level = static_cast<BYTE>(grey * 12);
        data.entries.push_back(RGB(level, level, level));
    }
    object->data = std::move(data);
    return HPALETTE(AddObject(object));
}

// Every DC answers with the default palette as the one it had: there is nothing to restore.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    ObjectPtr holder;
    if (!GetDcPtr(hdc) || !PaletteOf(palette, holder)) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return HPALETTE();
    }
    // The palette passed in was checked but is not stored in the DC, so selecting it changes no
    // drawing.
    return GetStockObject(DEFAULT_PALETTE);
}

// 0 says that no entries were remapped; GDI_ERROR is kept for a bad DC.
UINT RealizePalette(HDC hdc) { return GetDcPtr(hdc) ? 0 : GDI_ERROR; }

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    ObjectPtr holder;
    PaletteData* data = PaletteOf(palette, holder);
    if (!data) return 0;
    const auto size = static_cast<UINT>(data->entries.size());
    // A null buffer asks for the number of entries, whatever `start` and `count` say, so this
    // comes before the range check.
    if (!entries) return size;
    if (start >= size) return 0;
    // `start` is below `size` here, so the subtraction cannot wrap. With 256 entries, start 250
    // and count 20 give 6.
    const UINT n = std::min(count, size - start);
    for (UINT i = 0; i < n; ++i) {
        const COLORREF c = data->entries[start + i];
        entries[i] = PALETTEENTRY { GetRValue(c), GetGValue(c), GetBValue(c), static_cast<BYTE>(c >> 24) };
    }
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    ObjectPtr holder;
    PaletteData* data = PaletteOf(palette, holder);
    // The stock palette is refused because all its users share it. Checking `start` here also
    // keeps the subtraction below from wrapping.
    if (!data || !entries || holder->stock || start >= data->entries.size()) return 0;
    const UINT n = std::min(count, static_cast<UINT>(data->entries.size()) - start);
    for (UINT i = 0; i < n; ++i)
        data->entries[start + i] = RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue) |
                                   (static_cast<std::uint32_t>(entries[i].peFlags) << 24);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color)
{
    ObjectPtr holder;
    PaletteData* data = PaletteOf(palette, holder);
    if (!data) return CLR_INVALID;
    // A palette-index colour is resolved first, so that it is compared by its RGB value.
    color = ResolveColor(color);
    UINT best = 0;
    int bestDistance = INT_MAX;
    for (UINT i = 0; i < data->entries.size(); ++i) {
        const COLORREF c = data->entries[i];
        const int dr = GetRValue(c) - GetRValue(color), dg = GetGValue(c) - GetGValue(color), db = GetBValue(c) - GetBValue(color);
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so the lowest index wins a tie: in a halftone palette black gives 0,
        // though the colour cube repeats it at 20.
        if (distance < bestDistance) bestDistance = distance, best = i;
    }
    return best;
}
