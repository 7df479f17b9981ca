// The tick detail's paging arithmetic: the page numbers of the title line, where the anchor
// goes after a load and a resize, and what each page action moves and asks for.
#include <gtest/gtest.h>

#include <vector>

#include "sdk/quote/SeriesRecords.h"
#include "ticks/TickPaging.h"

namespace tickpagingtest {

using zrfunc::LoadedTicks;
using zrfunc::TickPageLayout;

// Ticks whose serials are the given runs [from, to], in order.
std::vector<Veko::TickRecord> Serials(std::initializer_list<std::pair<int, int>> runs)
{
    // Both ends of a run are included, so { 0, 99 } gives 100 ticks. After a gap, index and serial
    // part ways: with { 0, 99 }, { 200, 699 } the tick at index 100 has serial 200.
    std::vector<Veko::TickRecord> ticks;
    for (const auto& [from, to] : runs)
        for (int s = from; s <= to; ++s) {
            Veko::TickRecord tick;
            tick.Serial = s;
            ticks.push_back(tick);
        }
    return ticks;
}

TEST(TickPaging, PageNumbersOfTheTitleLine)
{
    // last is the newest serial, counted from 0, so the count is last / page + 1: 599 / 100 + 1 =
    // 6. The current numbers agree with rounding anchor / page up, adding one and stopping at the
    // count: 250 gives 3 + 1 = 4, while 560 gives 7 and is held at 6. A negative anchor counts as
    // page 1.
    const struct {
        int anchor, last, page, current, count;
    } cases[] = {
        { 250, 599, 100, 4, 6 },  // 350 ticks from the anchor on: not the end yet
        { 0, 599, 100, 1, 6 },    { 499, 599, 100, 6, 6 }, { 500, 599, 100, 6, 6 },  // the last page's
        { 560, 599, 100, 6, 6 },  { 0, 0, 100, 1, 1 },     { 0, 99, 100, 1, 1 },
        { 0, 100, 100, 1, 2 },    { -40, 599, 100, 1, 6 }, { 7, 10, 1, 8, 11 },
    };
    for (const auto& c : cases) {
        const zrfunc::PageNumbers numbers = zrfunc::TickPageNumbers(c.anchor, c.last, c.page);
        EXPECT_EQ(numbers.current, c.current) << c.anchor << " " << c.last << " " << c.page;
        EXPECT_EQ(numbers.count, c.count) << c.anchor << " " << c.last << " " << c.page;
    }
    // A page of 0 has to be caught before anything is divided by it.
    EXPECT_EQ(zrfunc::TickPageNumbers(3, 10, 0).count, 0) << "no page, no numbers";
}

TEST(TickPaging, RequestsAreAtLeastTwoHundredFiftyTicks)
{
    // The request is the page, groups times rows, but no less than 250: 3 * 83 = 249 is raised to
    // 250, and 4 * 70 = 280 stays.
    EXPECT_EQ(zrfunc::TickRequestCount({ 1, 1 }), 250);
    EXPECT_EQ(zrfunc::TickRequestCount({ 3, 83 }), 250);
    EXPECT_EQ(zrfunc::TickRequestCount({ 4, 70 }), 280);
}

// Three groups of ten: a page of 30, 20 before the last group.
TEST(TickPaging, AfterALoadTheNewestTickOpensTheLastGroupAndFillsIt)
{
    // A newest tick of 99 opens the last group when the anchor is 99 - 20 = 79. The view then
    // covers 79 to 108, so ticks up to 108 fill it without moving it, and 109 moves it to 89.
    const TickPageLayout layout { 3, 10 };
    const struct {
        const char* what;
        // Serials, not indexes. An anchor of -1 follows the newest tick; previousEnd is the newest
        // serial before the load and decides whether the view was showing the end.
        int anchor, previousEnd;
        // The number of ticks, then the first and the last serial. The first is the lower limit of
        // the anchor: 51 - 20 = 31 lies before 40, so 40 is expected.
        LoadedTicks loaded;
        int expected;
    } cases[] = {
        { "following the newest", -1, -1, { 100, 0, 99 }, 79 },
        { "a page or less", -1, -1, { 30, 0, 29 }, 0 },
        { "fewer than the groups before the last", -1, -1, { 12, 40, 51 }, 40 },
        { "a new tick fills the last group", 79, 99, { 101, 0, 100 }, 79 },
        { "the last group is full", 79, 108, { 110, 0, 109 }, 89 },
        { "paged back: the view stays", 10, 99, { 101, 0, 100 }, 10 },
        { "fewer ticks than a page", 5, 20, { 25, 0, 24 }, 0 },
        { "the newest in an earlier group", 95, 99, { 101, 0, 100 }, 80 },
        { "the view ended one before the page end", 70, 99, { 101, 0, 100 }, 80 },
        { "the view held the last group's rows", 75, 99, { 101, 0, 100 }, 75 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(zrfunc::AnchorAfterLoad(c.anchor, c.previousEnd, layout, c.loaded), c.expected) << c.what;
}

TEST(TickPaging, AfterAResizeTheViewStaysOrTheNewestLandsInTheMiddleOfTheLastGroup)
{
    const TickPageLayout layout { 3, 10 };  // the middle of the last group: 25 before the newest
    const LoadedTicks hundred { 100, 0, 99 };
    const struct {
        const char* what;
        // oldPage is the page size before the resize, while layout already holds the new one. From
        // 64, a page of 40 reached 103 and showed tick 99, but one of 30 ends at 93, so the anchor
        // becomes 99 - 25 = 74.
        int anchor, oldPage;
        LoadedTicks loaded;
        int expected;
    } cases[] = {
        { "following the newest", -1, 30, hundred, -1 },
        { "nothing loaded", 40, 30, {}, 40 },
        { "far back, past both pages", 10, 30, hundred, 10 },
        { "the old page showed the end, the new one does not", 64, 40, hundred, 74 },
        { "both pages show the end", 79, 30, hundred, 74 },
        { "both show the end, fewer ticks than a page", 80, 30, { 20, 80, 99 }, 80 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(zrfunc::AnchorAfterResize(c.anchor, c.oldPage, layout, c.loaded), c.expected) << c.what;
}

// Two groups of fifty: a page of 100, requests of 250.
TEST(TickPaging, PageActionsMoveTheAnchorAndAskForMissingRuns)
{
    // Previous and next move by 99, so one tick stays in view: 400 goes to 301, and 100 to 199.
    // The last page puts the newest tick at the head of the second group, 599 - 50 = 549. Next
    // stops where it is in that group's middle, 599 - 75 = 524, and even comes back there from
    // 550.
    const TickPageLayout layout { 2, 50 };
    const auto whole = Serials({ { 0, 599 } });
    const auto laterHalf = Serials({ { 100, 699 } });
    const auto holeBefore = Serials({ { 0, 99 }, { 200, 699 } });
    const auto holeAfter = Serials({ { 0, 299 }, { 400, 699 } });
    const struct {
        const char* what;
        // The action is 0 for previous, 1 for next, 3 for first and 4 for last; another number
        // leaves the anchor alone and asks for nothing.
        int action, anchor;
        const std::vector<Veko::TickRecord>* ticks;
        bool canRequest;
        // requestStart is -1 when nothing is asked for. For the first page it is 249, the last of
        // the first 250 serials, and the anchor goes to 0 before those ticks have arrived.
        int expectedAnchor, requestStart;
        bool fromStart;
    } cases[] = {
        { "previous: one page back, one tick kept", 0, 400, &whole, true, 301, -1, false },
        { "previous: the run before the view is missing", 0, 500, &holeBefore, true, 401, 500, false },
        { "previous: the day's start is missing", 0, 400, &laterHalf, true, 301, 100, false },
        { "previous at the first loaded tick", 0, 100, &laterHalf, true, 100, 100, false },
        { "previous never before the first loaded", 0, 150, &laterHalf, true, 100, 100, false },
        { "previous without the subscription service", 0, 400, &laterHalf, false, 301, -1, false },
        { "previous at 0", 0, 0, &whole, true, 0, -1, false },
        { "next: one page on", 1, 100, &whole, true, 199, -1, false },
        { "next: a run two requests ahead is missing", 1, 0, &holeAfter, true, 99, 499, false },
        { "next: the newest lands in the middle of the last group", 1, 450, &whole, true, 524, -1, false },
        { "next near the end", 1, 550, &whole, true, 524, -1, false },
        { "first: the start is missing", 3, 300, &laterHalf, true, 0, 249, true },
        { "first: the day is there", 3, 300, &whole, true, 0, -1, false },
        { "first at 0", 3, 0, &laterHalf, true, 0, -1, false },
        { "last", 4, 10, &whole, true, 549, -1, false },
        { "an unknown action", 7, 10, &whole, true, 10, -1, false },
    };
    for (const auto& c : cases) {
        const zrfunc::PageStep step = zrfunc::StepPage(c.action, c.anchor, layout, c.ticks->data(),
                                                       static_cast<int>(c.ticks->size()), c.canRequest);
        EXPECT_EQ(step.anchor, c.expectedAnchor) << c.what;
        EXPECT_EQ(step.requestStart, c.requestStart) << c.what;
        EXPECT_EQ(step.fromStart, c.fromStart) << c.what;
    }
    // Eighty ticks do not fill a page of 100. 119 - 50 = 69 would hide the older ones, so the view
    // starts at the first loaded serial, 40.
    const auto few = Serials({ { 40, 119 } });
    EXPECT_EQ(zrfunc::StepPage(4, 90, layout, few.data(), static_cast<int>(few.size()), true).anchor, 40)
        << "last with fewer ticks than a page";
    // With no ticks the data pointer is null, so it must not be read for any of these actions.
    for (const int action : { 0, 1, 3, 4 })
        EXPECT_EQ(zrfunc::StepPage(action, 17, layout, nullptr, 0, true).anchor, 17) << "nothing loaded: " << action;
}

}  // namespace tickpagingtest
