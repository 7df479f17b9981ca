/*
 * Tests CPostPool, which keeps an item while a window message carries only its number, and Take,
 * which trades the number for the item. A Posting stores the item and holds the post lock for as
 * long as it lives. The first tests fix the numbering, including misses and the restart at the
 * last number, and two threaded ones fix order and delivery under contention. The last sends items
 * from a worker through PostToWindow and a real window queue to a window procedure.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "platform/winuser.h"
#include "sdk/window/PostPool.h"

namespace {

using TextPool = CPostPool<std::wstring>;

// Reaches the wrap without posting 2^31 items.
class WrappingPool : public TextPool {
public:
    using TextPool::SetCounter;
};

// The Posting, and with it the post lock, ends on return; the item stays in the pool under the
// number returned.
std::int32_t PostText(TextPool& pool, const std::wstring& text)
{
    TextPool::Posting posting(pool, text);
    return posting.Number();
}

// Takes every number in order; what came back, "-" for a miss.
std::vector<std::wstring> TakeAll(TextPool& pool, std::initializer_list<std::int32_t> numbers)
{
    std::vector<std::wstring> taken;
    for (const std::int32_t number : numbers) {
        std::wstring item;
        // No item posted in these tests is a dash, so a miss cannot be confused with a hit.
        taken.push_back(pool.Take(number, item) ? item : L"-");
    }
    return taken;
}

}  // namespace

TEST(PostPool, TakingTheSecondDropsTheFirstAndKeepsTheThird)
{
    TextPool pool;
    EXPECT_EQ(PostText(pool, L"a"), 1);
    EXPECT_EQ(PostText(pool, L"b"), 2);
    EXPECT_EQ(PostText(pool, L"c"), 3);
    // Taking 2 yields "b" and drops 1, since messages arrive in order and an older one still
    // outstanding is taken as lost. Then 1 misses, 3 yields "c", and the second 3 misses because
    // an item can be taken once.
    EXPECT_EQ(TakeAll(pool, { 2, 1, 3, 3 }), (std::vector<std::wstring> { L"b", L"-", L"c", L"-" }));
}

TEST(PostPool, NumbersNeverHandedOutFindNothingAndDropNothing)
{
    struct Case {
        const char* name;
        std::int32_t number;
    };
    const Case cases[] = {
        { "no number", -1 },
        { "zero", 0 },
        { "negative", -5 },
        { "above the counter", 4 },
        { "largest", CPostPool<std::wstring>::LastNumber },
    };
    // The rule that a take drops older items must not apply to numbers that were not handed out:
    // with the counter at 3, a stray 4 or the largest number would otherwise empty the pool.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextPool pool;
        for (const wchar_t* text : { L"a", L"b", L"c" }) PostText(pool, text);
        // A failed Take must leave the caller's variable as it was.
        std::wstring item = L"untouched";
        EXPECT_FALSE(pool.Take(c.number, item));
        EXPECT_EQ(item, L"untouched");
        EXPECT_EQ(TakeAll(pool, { 1, 2, 3 }), (std::vector<std::wstring> { L"a", L"b", L"c" }));
    }
}

TEST(PostPool, AtTheLastNumberThePoolStartsAgainAndStaleNumbersDropNothing)
{
    WrappingPool pool;
    // With the counter two below the end, the next posts get LastNumber - 1 and LastNumber, and
    // the third starts again at 1.
    pool.SetCounter(TextPool::LastNumber - 2);
    EXPECT_EQ(PostText(pool, L"old1"), TextPool::LastNumber - 1);
    EXPECT_EQ(PostText(pool, L"old2"), TextPool::LastNumber);
    // The old items are discarded at this restart. Their late messages carry numbers far above 1,
    // and treating those as newer would drop "new".
    EXPECT_EQ(PostText(pool, L"new"), 1);
    // The messages of the discarded items still come, after the wrap.
    EXPECT_EQ(TakeAll(pool, { TextPool::LastNumber - 1, TextPool::LastNumber, 1 }),
              (std::vector<std::wstring> { L"-", L"-", L"new" }));
}

TEST(PostPool, NumbersAreHandedOutInTheOrderTheirMessagesArePosted)
{
    CPostPool<int> pool;
    std::vector<std::int32_t> posted;  // written only under the post lock
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // Lives to the end of the loop body, so number and push_back happen under one
                // lock. That makes the vector's order the order of numbering and protects the
                // vector from the four threads.
                CPostPool<int>::Posting posting(pool, i);
                posted.push_back(posting.Number());
            }
        });
    }
    for (auto& poster : posters) poster.join();
    ASSERT_EQ(posted.size(), 2000u);
    for (std::size_t i = 0; i < posted.size(); ++i) ASSERT_EQ(posted[i], static_cast<std::int32_t>(i + 1));
}

TEST(PostPool, TakeRacingPostersNeverLosesAnItemItsMessageStillCarries)
{
    // A worker posts numbered items while the "window" takes them in message order.
    CPostPool<int> pool;
    std::atomic<std::int32_t> lastPosted { 0 };
    std::thread worker([&] {
        for (int i = 1; i <= 5000; ++i) {
            CPostPool<int>::Posting posting(pool, i);
            // Published while the posting is still alive, so the other thread may call Take at
            // once; the item must be findable as soon as its number is known.
            lastPosted = posting.Number();
        }
    });
    int taken = 0;
    for (std::int32_t number = 1; number <= 5000; ++number) {
        while (lastPosted.load() < number) std::this_thread::yield();
        int item = 0;
        // Numbers are taken in ascending order, so dropping older items must not cost one that is
        // still to come, even while the worker adds more.
        ASSERT_TRUE(pool.Take(number, item));
        ASSERT_EQ(item, number);
        ++taken;
    }
    worker.join();
    EXPECT_EQ(taken, 5000);
}

namespace {

constexpr UINT WM_MAILBOX = WM_USER + 40;

// The window procedure receives no test state, so the pool and the results are reached through
// globals. The pointer is valid only while the test that sets it runs.
CPostPool<msg_item_s>* g_mailbox = nullptr;
std::vector<msg_item_s> g_delivered;

LRESULT MailboxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Creating and destroying the window also sends messages here; those need the default
    // handling.
    if (message != WM_MAILBOX) return DefWindowProcW(hwnd, message, wParam, lParam);
    // wParam carries the pool's address and lParam the item's number; the item itself does not
    // travel in the message.
    EXPECT_EQ(reinterpret_cast<CPostPool<msg_item_s>*>(wParam), g_mailbox);
    msg_item_s item;
    if (g_mailbox->Take(static_cast<std::int32_t>(lParam), item)) g_delivered.push_back(item);
    return 0;
}

HWND MakeMailboxWindow()
{
    // A class name can be registered once per process, so the static initialiser does it at the
    // first call only.
    static const bool registered = [] {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = &MailboxProc;
        wc.lpszClassName = L"PostPoolMailboxTest";
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, L"PostPoolMailboxTest", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(),
                           nullptr);
}

}  // namespace

TEST(PostPool, WorkersHandItemsToTheWindowThroughItsQueue)
{
    CPostPool<msg_item_s> mailbox;
    g_mailbox = &mailbox;
    g_delivered.clear();
    const HWND window = MakeMailboxWindow();
    ASSERT_TRUE(IsWindow(window));

    std::thread worker([&] {
        for (std::uint32_t id = 1; id <= 3; ++id) {
            Json::Value value;
            value[L"n"] = static_cast<int>(id);
            EXPECT_TRUE(PostToWindow(window, WM_MAILBOX, mailbox, msg_item_s { 100 + id, value }));
        }
    });
    worker.join();
    // The messages wait in the queue of the thread that made the window, so nothing is delivered
    // until this thread pumps. With the worker joined first, all three are there.
    platform::headless::PumpUntilIdle();

    ASSERT_EQ(g_delivered.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_delivered[i].msgId, 101 + i);
        EXPECT_EQ(g_delivered[i].value[L"n"].asInt(), static_cast<int>(i + 1));
    }

    DestroyWindow(window);
    std::thread late([&] { EXPECT_FALSE(PostToWindow(window, WM_MAILBOX, mailbox, msg_item_s { 9, Json::Value() })); });
    late.join();
    msg_item_s item;
    // The three earlier posts used 1 to 3, so a stored item would have received 4.
    EXPECT_FALSE(mailbox.Take(4, item));  // nothing was stored for a window that is gone
    g_mailbox = nullptr;
}
