/*
 * Computes where the tick view starts and which ticks to ask for, working on serials alone and
 * leaving the caller to apply the result. Sums are made in 64 bits and clamped on the way back.
 * Two placements near the end recur: the newest tick on the first row of the last group, leaving
 * room for growth, or in the middle of that group. Gaps in a day loaded from serial 0 are found by
 * checking that a tick's position equals its serial.
 */
#include "ticks/TickPaging.h"

#include <algorithm>
#include <limits>

#include "sdk/quote/SeriesRecords.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr int TickPagingLeastRequest = 250;

// Serials come from the wire: the sums are made wide and brought back into range.
std::int32_t TickPagingNarrow(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

long long TickPagingCeil(long long numerator, long long denominator)
{
    // Division truncates toward zero, so only a positive remainder needs the extra one: 7 / 3
    // gives 3, while -7 / 3 gives -2, already the ceiling.
    const long long quotient = numerator / denominator;
    return quotient * denominator < numerator ? quotient + 1 : quotient;
}

bool TickPagingCarries(const Veko::TickRecord* ticks, int count, long long position, long long serial)
{
    return position >= 0 && position < count && ticks[position].Serial == serial;
}

}  // namespace

int TickPageLayout::MiddleOfLast(int last) const
{
    // With 3 groups of 20 and last 999, the offset is 2.5 x 20 = 50 and the anchor 949; the last
    // group then starts at 989, with ten ticks before 999.
    return TickPagingNarrow(static_cast<long long>(last) -
                            static_cast<long long>((groups - 1 + 0.5) * static_cast<double>(perGroup)));
}

int TickRequestCount(const TickPageLayout& layout) { return std::max(layout.Page(), TickPagingLeastRequest); }

std::int32_t AnchorAfterLoad(std::int32_t anchor, std::int32_t previousEnd, const TickPageLayout& layout,
                             const LoadedTicks& loaded)
{
    const long long page = layout.Page();
    const long long beforeLast = layout.BeforeLast();
    const std::int32_t newestGroup = TickPagingNarrow(static_cast<long long>(loaded.last) - beforeLast);
    if (anchor == -1) return loaded.count <= page || loaded.count < beforeLast ? loaded.first : newestGroup;
    const long long shownBefore = static_cast<long long>(previousEnd) - anchor;
    // The old end lay beyond the page, so the user is reading earlier ticks and new ones must not
    // move the view.
    if (shownBefore >= page) return anchor;
    if (loaded.count < page) return loaded.first;
    // With 3 groups of 20 and anchor 959, the view stays while ticks up to 1018 fill the last
    // group. Tick 1019 would be the 61st, so the anchor jumps to 979 and 1019 opens the last
    // group.
    if (static_cast<long long>(loaded.last) - anchor + 1 > page) return newestGroup;
    if (shownBefore + 1 < beforeLast || shownBefore + 1 >= page) return newestGroup;
    return anchor;
}

std::int32_t AnchorAfterResize(std::int32_t anchor, int oldPage, const TickPageLayout& layout, const LoadedTicks& loaded)
{
    if (anchor == -1 || loaded.count < 1) return anchor;
    const long long page = layout.Page();
    const long long shown = static_cast<long long>(loaded.last) - anchor;
    // The newest tick was off the page and still is, so the first tick shown stays put.
    if (oldPage < shown && shown >= page) return anchor;
    if (oldPage >= shown && page < shown) return layout.MiddleOfLast(loaded.last);
    return page < loaded.count ? layout.MiddleOfLast(loaded.last) : loaded.first;
}

PageStep StepPage(int action, std::int32_t anchor, const TickPageLayout& layout, const Veko::TickRecord* ticks, int count,
                  bool canRequest)
{
    PageStep step;
    step.anchor = anchor;
    const bool loaded = ticks && count > 0;
    const long long page = layout.Page();
    const long long request = TickRequestCount(layout);
    const std::int32_t first = loaded ? ticks[0].Serial : 0;
    const std::int32_t last = loaded ? ticks[count - 1].Serial : 0;
    const long long a = anchor;
    switch (action) {
    case 0:
        if (a <= 0 || !loaded) break;
        if (canRequest && first != 0) {
            step.requestStart = first;
        } else if (canRequest && a >= request && a < count && !TickPagingCarries(ticks, count, a - request, a - request)) {
            // With the day loaded from its start, position a holds serial a when nothing is missing.
            step.requestStart = anchor;
        }
        // Pages overlap by one tick: from anchor 500 with a page of 60 the new anchor is 441, and
        // tick 500 becomes the last one shown.
        if (a > first) step.anchor = TickPagingNarrow(std::max(a - page + 1, static_cast<long long>(first)));
        break;
    case 1: {
        if (canRequest && loaded && first == 0 && TickPagingCarries(ticks, count, a, a)) {
            // Looks two requests ahead: for anchor 500 and requests of 250 the tick tested is 999.
            // It is asked for when its position holds another serial, or when the array ends
            // before it although the last serial is higher.
            const long long end = a + 2 * request;
            if ((end < count && !TickPagingCarries(ticks, count, end - 1, end - 1)) || (end >= count && end - 1 < last))
                step.requestStart = TickPagingNarrow(end - 1);
        }
        if (!loaded) break;
        if (static_cast<long long>(last) - a > page) {
            long long next = a + page - 1;
            // A full step would leave the page running past the end. From anchor 500 with last
            // 600, next is 559 and 559 + 60 exceeds 600, so the anchor becomes 550 instead.
            if (next + page > last) next = layout.MiddleOfLast(last);
            step.anchor = TickPagingNarrow(next);
        } else {
            const long long half = layout.perGroup / 2;
            step.anchor = count > layout.BeforeLast() + half ? TickPagingNarrow(last - half - layout.BeforeLast()) : first;
        }
        break;
    }
    case 3:
        if (a <= 0 || !loaded) break;
        if (first != 0 && canRequest) {
            step.requestStart = TickPagingNarrow(request - 1);
            step.fromStart = true;
        }
        // Set even when serial 0 is not loaded yet; fromStart tells the caller that the view is
        // waiting for the start of the day.
        step.anchor = 0;
        break;
    case 4:
        if (!loaded) break;
        step.anchor = count > page && count >= layout.BeforeLast() ? TickPagingNarrow(last - layout.BeforeLast()) : first;
        break;
    default: break;
    }
    return step;
}

PageNumbers TickPageNumbers(std::int32_t anchor, std::int32_t last, int pageSize)
{
    PageNumbers numbers;
    if (pageSize < 1) return numbers;
    // Serials count from 0, hence the one added: last 599 with pages of 60 makes 10 pages.
    const long long total = TickPagingCeil(static_cast<long long>(last) + 1, pageSize);
    numbers.count = TickPagingNarrow(total);
    const bool beforeEnd = static_cast<long long>(last) - anchor + 1 > pageSize;
    // An anchor between page boundaries rounds up: anchor 30 with pages of 60 gives 90 / 60, shown
    // as page 2. Once the last tick is in view, the number is the page count.
    numbers.current = beforeEnd ? TickPagingNarrow(TickPagingCeil(static_cast<long long>(anchor) + pageSize, pageSize))
                                : numbers.count;
    return numbers;
}

}  // namespace zrfunc
