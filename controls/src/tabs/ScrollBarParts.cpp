/*
 * Computes scroll bar geometry and converts between positions and pixels, without drawing. Layout
 * comes first, since ComputeThumb places the thumb within its track; PixelToPos then relies on
 * both results. ArrowTriangle stands apart and works from the client rectangle alone.
 */
#include "controls/ScrollBarParts.h"

#include <cstdint>

namespace zrctrls {

// The arrows are squares as long as the bar is broad. A vertical client 16 by 200 gets arrows at 0
// to 16 and 184 to 200, leaving a track from 16 to 184.
void ScrollBarParts::Layout(const RECT& clientRect, bool vertical)
{
    client = clientRect;
    prevArrow = nextArrow = track = client;
    if (vertical) {
        const int side = client.right - client.left;
        prevArrow.bottom = client.top + side;
        nextArrow.top = client.bottom - side;
        track.top = prevArrow.bottom;
        track.bottom = nextArrow.top;
    } else {
        const int side = client.bottom - client.top;
        prevArrow.right = client.left + side;
        nextArrow.left = client.right - side;
        track.left = prevArrow.right;
        track.right = nextArrow.left;
    }
}

void ScrollBarParts::ComputeThumb(bool vertical, int total, int page, int position, int minThumb)
{
    // Leaves the previous thumb unchanged when there is nothing to scale by.
    if (total <= 0 || page <= 0) return;
    const int length = Length(track, vertical);
    double ratio = static_cast<double>(length) / total;
    thumbLength = static_cast<int>(page * ratio);
    if (thumbLength < minThumb) {
        if (total == page) {
            // No room to move: the thumb is the whole track.
            thumbLength = length;
            ratio = 0.0;
        } else {
            thumbLength = minThumb;
            // A thumb raised to the minimum needs a new scale, or it would run past the track at
            // the end. For track 168, total 1000, page 100 and minimum 20, the length 16 becomes
            // 20 and the ratio 148 / 900; position 500 then moves it 82 pixels.
            ratio = static_cast<double>(length - minThumb) / (total - page);
        }
    }
    const int breadth = Breadth(track, vertical);
    const int acrossStart = (vertical ? track.left : track.top) + breadth / 4;
    const int acrossEnd = acrossStart + breadth / 2 + 1;
    const int alongStart = static_cast<int>(position * ratio + (vertical ? track.top : track.left));
    if (vertical)
        thumb = RECT { acrossStart, alongStart, acrossEnd, alongStart + thumbLength };
    else
        thumb = RECT { alongStart, acrossStart, alongStart + thumbLength, acrossEnd };
}

// Treats the pixel as the thumb's middle, and gives the end positions within half a thumb of
// either end.
int ScrollBarParts::PixelToPos(int pixel, bool vertical, int total, int page) const
{
    const int start = vertical ? track.top : track.left;
    const int end = vertical ? track.bottom : track.right;
    const int half = Length(thumb, vertical) / 2;
    if (pixel <= start + half) return 0;
    if (pixel >= end - half) return total - page;
    const std::int64_t room = end - thumbLength - start;
    if (room <= 0) return 0;
    // With track 16 to 184, thumb 20, total 1000 and page 100, pixel 100 gives 900 * 74 / 148 =
    // 450. The product is 64 bits wide because it can exceed an int.
    return static_cast<int>(static_cast<std::int64_t>(total - page) * (pixel - half - start) / room);
}

void ArrowTriangle(POINT out[3], const RECT& client, bool vertical, bool next)
{
    // Multiply before dividing, as integer pixels.
    const int side = Breadth(client, vertical);
    const int across = vertical ? client.left : client.top;
    // The tip lies nearer the bar's end than the base: for side 16, 6 and 10 pixels from it.
    const int tip = next ? (vertical ? client.bottom : client.right) - 3 * side / 8
                         : (vertical ? client.top : client.left) + 3 * side / 8;
    const int base = next ? (vertical ? client.bottom : client.right) - 5 * side / 8
                          : (vertical ? client.top : client.left) + 5 * side / 8;
    const int middle = across + side / 2;
    const int low = across + side / 4;
    const int high = across + 3 * side / 4;
    if (vertical) {
        out[0] = POINT { middle, tip };
        out[1] = POINT { low, base };
        out[2] = POINT { high, base };
    } else {
        out[0] = POINT { tip, middle };
        out[1] = POINT { base, low };
        out[2] = POINT { base, high };
    }
}

}  // namespace zrctrls
