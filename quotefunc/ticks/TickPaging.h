// The paging arithmetic of the tick detail list: where its anchor (the Serial of the first tick
// shown) goes after a load, a resize and a page action, which missing runs of ticks a page
// action asks for, and the page numbers of its title line. A page is `groups` column groups
// of `perGroup` ticks; the anchor follows the newest tick by keeping it in the last group.
// Pure functions of the loaded ticks' serials; nothing is locked.
#pragma once

#include <cstdint>

namespace Veko {
struct TickRecord;
}

namespace zrfunc {

struct TickPageLayout {
    int groups { 1 };
    int perGroup { 1 };

    int Page() const { return groups * perGroup; }
    // The ticks of every group but the last.
    int BeforeLast() const { return (groups - 1) * perGroup; }
    // The anchor that puts tick `last` in the middle of the last group.
    int MiddleOfLast(int last) const;
};

// What the anchor rules read of the loaded ticks: how many, and the first and last serials.
struct LoadedTicks {
    int count { 0 };
    std::int32_t first { 0 };
    std::int32_t last { 0 };
};

// Ticks asked for by one request: the page, and never fewer than 250.
int TickRequestCount(const TickPageLayout& layout);

// After a load: -1 follows the newest tick; otherwise the view stays unless it showed the end
// of the series (`previousEnd` the last serial before the load, -1 for none).
std::int32_t AnchorAfterLoad(std::int32_t anchor, std::int32_t previousEnd, const TickPageLayout& layout,
                             const LoadedTicks& loaded);
// After a resize from a page of `oldPage` ticks to `layout`.
std::int32_t AnchorAfterResize(std::int32_t anchor, int oldPage, const TickPageLayout& layout, const LoadedTicks& loaded);

// A page action (0 previous, 1 next, 3 first, 4 last; anything else changes nothing): the new
// anchor, the "StartPos" of the run of TickRequestCount ticks to ask for (-1 for none; only
// with `canRequest`), and whether the view now wants the day from its start.
struct PageStep {
    std::int32_t anchor { -1 };
    std::int32_t requestStart { -1 };
    bool fromStart { false };
};
PageStep StepPage(int action, std::int32_t anchor, const TickPageLayout& layout, const Veko::TickRecord* ticks, int count,
                  bool canRequest);

// The title line's "第current页/共count页".
struct PageNumbers {
    int current { 0 };
    int count { 0 };
};
PageNumbers TickPageNumbers(std::int32_t anchor, std::int32_t last, int pageSize);

}  // namespace zrfunc
