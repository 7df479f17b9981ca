// The tick detail against the quote simulator run as its own program (`vksim quote` on
// 127.0.0.1, manual clock): the staged ZRSvc, ZRCom and ZRData, a default quote session logged
// in as demo with market 2000's names (as the staged multi-stock pages connect), and the tick
// detail's content window made by the library's provider on a page desktop, so that its
// subscription goes through the real subscription service, its ticks come from the data
// component's agents and the simulator's request log shows what it asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "DetailWindowLive.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/reader.h"
#include "ticks/DCTransactionDetail.h"
#include "ticks/WTransactionDetail.h"
#include "sdk/component/Do2I.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tickdetaillivetest {

using namespace detailwindowlive;

// The tick history requests of the request log: {"StartPos", "Count"} of each, in order.
std::vector<std::pair<long long, long long>> TickRequests(const std::filesystem::path& log, const std::wstring& code)
{
    std::vector<std::pair<long long, long long>> found;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        Json::Value entry;
        if (!Json::Reader().parseUtf8(line, entry)) continue;
        long long start = 0, count = 0;
        bool tick = false, ofCode = false;
        for (const auto& field : entry[L"fields"]) {
            const int number = field[0].asInt();
            const std::wstring value = field[1].asString();
            if (number == 1 && value == L"12") tick = true;
            if (number == 3 && value == code) ofCode = true;
            if (number == 4) start = std::stoll(value);
            if (number == 5) count = std::stoll(value);
        }
        if (tick && ofCode) found.emplace_back(start, count);
    }
    return found;
}

class TickDetailLive : public DetailWindowLive {
protected:
    TickDetailLive() : DetailWindowLive("quotefunc_tick_live", true) { }

    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(DetailWindowLive::Open(L"TransactionDetail"));
        auto* window = dynamic_cast<zrfunc::CWTransactionDetail*>(made.get());
        ASSERT_TRUE(window && window->Display());
        display = window->Display();
        Json::Value change(Json::objectValue);
        change[L"Function"] = L"ChangeStock";
        window->Do(change);
    }
    bool OnTheLastPage() const
    {
        const auto& d = *display;
        if (d.count <= d.Layout().Page()) return false;
        return d.anchor == d.ticks[d.count - 1].Serial - d.Layout().BeforeLast();
    }

    zrfunc::CDCTransactionDetail* display { nullptr };
};

// The afternoon of au2702's day: more ticks than the data component's first request takes.
TEST_F(TickDetailLive, PagesOfAuFollowTheSimulator)
{
    ASSERT_TRUE(simulator.Tell("advance " + std::to_string(4 * 3600000 + 30 * 60000)));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Open());

    // "ChangeStock" fills the last page: the newest tick opens the last group.
    ASSERT_TRUE(WaitFor([&] { return OnTheLastPage(); }))
        << display->count << " ticks, anchor " << display->anchor << ", page " << display->Layout().Page();
    ASSERT_GT(display->Layout().groups, 1);
    const std::int32_t last = display->ticks[display->count - 1].Serial;
    const std::int32_t anchor = display->anchor;
    const std::vector<std::wstring> title = display->TitleTexts();
    ASSERT_EQ(title.size(), 5u);
    EXPECT_EQ(title[1], display->item.Name);
    EXPECT_EQ(title[2], L"(au2702)");
    const zrfunc::PageNumbers numbers = zrfunc::TickPageNumbers(anchor, last, display->Layout().Page());
    EXPECT_EQ(numbers.current, numbers.count) << "the last page";
    for (int i = 1; i < display->count; ++i)
        ASSERT_EQ(display->ticks[i].Serial, display->ticks[i - 1].Serial + 1) << "a run without gaps, at " << i;

    // A minute on: its ticks go into the last group, the view stays.
    ASSERT_TRUE(simulator.Tell("advance 60000"));
    EXPECT_TRUE(WaitFor([&] {
        simulator.Say("pump");
        return display->count > 0 && display->ticks[display->count - 1].Serial > last;
    })) << "no new tick";
    const std::int32_t newest = display->ticks[display->count - 1].Serial;
    EXPECT_LT(newest - anchor, display->Layout().Page()) << "still on the page";
    EXPECT_EQ(display->anchor, anchor) << "the last group fills";
    const int lastGroup = display->Layout().groups - 1;
    EXPECT_EQ(display->buffer.firstOffset, anchor);
    const int row = newest - anchor - lastGroup * display->ticksPerGroup;
    ASSERT_GE(row, 0);
    COLORREF colour {};
    EXPECT_FALSE(display->list.CellText(lastGroup, row, 0, colour).empty()) << "the newest tick's row in the last group";

    // RefreshData drops the cached series: the data component fetches the day again, newest
    // page first, and the next series notice reloads it. The simulator answers slowly now, so
    // the display holds only that first page for a while.
    // The simulator's pages hold 3,000 ticks; the view holds more before.
    const int held = display->count;
    ASSERT_GT(held, 3000) << "the day is longer than one of the simulator's pages";
    ASSERT_TRUE(simulator.Tell("slow on"));
    Json::Value refresh(Json::objectValue);
    refresh[L"Function"] = L"RefreshData";
    dynamic_cast<Veko::Interface::Do2I*>(made.get())->Do(refresh);
    EXPECT_TRUE(WaitFor([&] { return display->count > 0 && display->count <= 3000 && display->ticks[0].Serial > 0; }))
        << "no reload of the dropped series: " << display->count << " ticks of " << held;

    // 显示首页, from the menu, while the day's start is missing: the run ending at C - 1.
    const auto before = TickRequests(log, L"au2702");
    const int wanted = std::max(display->Layout().Page(), 250);
    const HMENU menu = ::CreatePopupMenu();
    const auto rows = made->BuildMenu(menu, 500, 0, 0, {});
    ::DestroyMenu(menu);
    ASSERT_TRUE(rows && rows->size() == 4u);
    ASSERT_EQ(rows->at(0).at(L"Identity"), L"显示首页");
    ASSERT_GT(display->ticks[0].Serial, 0) << "the start is still missing";
    EXPECT_EQ(made->OnMenuCommand(rows->at(0), 0), 1);
    EXPECT_EQ(display->anchor, 0);
    EXPECT_TRUE(display->fromStart);
    const auto asked = [&] {
        const auto now = TickRequests(log, L"au2702");
        for (std::size_t i = before.size(); i < now.size(); ++i)
            if (now[i].first == wanted - 1 && now[i].second == wanted) return true;
        return false;
    };
    EXPECT_TRUE(WaitFor(asked)) << "no request for StartPos " << wanted - 1 << " and Count " << wanted;
    ASSERT_TRUE(simulator.Tell("slow off"));
    std::string trace;
    EXPECT_TRUE(WaitFor([&] {
        const std::string now = std::to_string(display->count) + " " +
            (display->count ? std::to_string(display->ticks[0].Serial) + "-" + std::to_string(display->ticks[display->count - 1].Serial) : "") +
            " @" + std::to_string(display->anchor) + "\n";
        if (!trace.ends_with(now)) trace += now;
        return display->count > 0 && display->ticks[0].Serial == 0;
    }, 60s)) << "the day's start came";
    EXPECT_EQ(display->anchor, 0) << trace;
    EXPECT_FALSE(display->list.CellText(0, 0, 1, colour).empty()) << "serial 0 shows in the first row";
}

}  // namespace tickdetaillivetest
