/*
 * Keeps one function-local strip that the loader fills and the other three functions read, so
 * these answer null, 0 x 0 or draw nothing until LoadLadderTagStrip has run.
 */
#include "trading/LadderPictures.h"

#include <string>
#include <vector>

#include "platform/paths.h"

namespace zrctrls {
namespace {

constexpr const wchar_t* TagStripFile = L"Skins/Default/strategytrading/18.bmp";

struct Strip {
    std::vector<HBITMAP> bitmaps;
    BITMAP info {};
    HDC dc { nullptr };
};

Strip& TheStrip()
{
    static Strip strip;
    return strip;
}

}  // namespace

void LoadLadderTagStrip()
{
    Strip& strip = TheStrip();
    if (!strip.bitmaps.empty()) return;
    const std::wstring path = platform::JoinPath(platform::GetProgramFolder(), TagStripFile);
    const HBITMAP bitmap = HBITMAP(::LoadImageW(HINSTANCE(), path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // Stored even when null: the list is then no longer empty, so a failed load is not tried again
    // on later calls.
    strip.bitmaps.push_back(bitmap);
    if (!bitmap || !::GetObjectW(bitmap, sizeof(strip.info), &strip.info)) return;
    strip.dc = ::CreateCompatibleDC(HDC());
    if (strip.dc) ::SelectObject(strip.dc, bitmap);
}

HBITMAP LadderBitmap(UINT index)
{
    const Strip& strip = TheStrip();
    return index < strip.bitmaps.size() ? strip.bitmaps[index] : nullptr;
}

SIZE LadderIconSize()
{
    const Strip& strip = TheStrip();
    if (!strip.dc) return {};
    // Integer division: a strip 50 pixels wide gives icons 16 wide, and its last two columns
    // belong to none.
    return { strip.info.bmWidth / 3, strip.info.bmHeight };
}

void DrawLadderIcon(HDC dc, int state, int x, int y)
{
    const Strip& strip = TheStrip();
    const SIZE icon = LadderIconSize();
    if (!strip.dc || icon.cx <= 0) return;
    ::BitBlt(dc, x, y, icon.cx, icon.cy, strip.dc, state * icon.cx, 0, SRCCOPY);
}

}  // namespace zrctrls
