#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "sdk/core/Handle.h"
#include "sdk/core/Thread.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace thread_test {

using namespace Veko::Utility;
using namespace std::chrono_literals;

namespace {

std::wstring PrintOf(const Exception& e)
{
    std::wostringstream out;
    e.Print(out);
    return out.str();
}

bool EndsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A one-shot gate that a test opens and a thread waits at.
class Latch {
public:
    // Notifies under the lock: the waiter may destroy the latch as soon as it sees it open.
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_open; });
    }
    bool WaitFor(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, limit, [this] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open { false };
};

class BodyThread : public Thread {
public:
    explicit BodyThread(std::function<void(BodyThread&)> body, Latch* destroyed = nullptr)
        : m_body(std::move(body))
        , m_destroyed(destroyed)
    {
    }
    ~BodyThread() override
    {
        if (m_destroyed) m_destroyed->Open();
    }
    void run() override { m_body(*this); }

private:
    std::function<void(BodyThread&)> m_body;
    Latch* m_destroyed;
};

template <class E>
std::wstring RaisedBy(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const E& e) {
        return PrintOf(e);
    }
    return L"(nothing raised)";
}

}  // namespace

TEST(Thread, RunsWithItsOwnIdAndJoins)
{
    std::uint32_t seenId = 0;
    Handle<BodyThread> thread(new BodyThread([&](BodyThread&) { seenId = static_cast<std::uint32_t>(gettid()); }));
    ThreadControl control = thread->Start();
    const std::uint32_t controlId = control.id();
    control.Join();
    EXPECT_EQ(seenId, controlId);
    EXPECT_EQ(thread->GetThreadControl().id(), controlId);
    EXPECT_EQ(thread->GetRef(), 1);
}

TEST(Thread, MisuseRaisesAndChangesNothing)
{
    Latch release;
    Latch ran;
    Handle<BodyThread> thread(new BodyThread([&](BodyThread&) {
        ran.Open();
        release.Wait();
    }));
    EXPECT_TRUE(EndsWith(RaisedBy<ThreadNotStartedException>([&] { thread->GetThreadControl(); }),
                         L":211: Veko::ThreadNotStartedException"));

    ThreadControl control = thread->Start();
    ran.Wait();
    const int refs = thread->GetRef();
    EXPECT_TRUE(EndsWith(RaisedBy<ThreadStartedException>([&] { thread->Start(); }),
                         L":163: Veko::ThreadStartedException"));
    EXPECT_EQ(thread->GetRef(), refs);
    EXPECT_EQ(thread->GetThreadControl().id(), control.id());

    ThreadControl empty;
    EXPECT_TRUE(EndsWith(RaisedBy<BadThreadControlException>([&] { empty.Join(); }),
                         L":35: Veko::BadThreadControlException"));
    EXPECT_TRUE(EndsWith(RaisedBy<BadThreadControlException>([&] { empty.Detach(); }),
                         L":55: Veko::BadThreadControlException"));

    release.Open();
    control.Join();
    EXPECT_TRUE(EndsWith(RaisedBy<BadThreadControlException>([&] { control.Join(); }),
                         L":35: Veko::BadThreadControlException"));
}

TEST(Thread, RunsFromStartUntilRunReturns)
{
    Latch release;
    Latch ran;
    Handle<BodyThread> thread(new BodyThread([&](BodyThread&) {
        ran.Open();
        release.Wait();
    }));
    EXPECT_FALSE(thread->IsRunning());
    ThreadControl control = thread->Start();
    ran.Wait();
    EXPECT_TRUE(thread->IsRunning());
    release.Open();
    control.Join();
    EXPECT_FALSE(thread->IsRunning());
}

// Nobody holds a handle: the thread keeps its object alive until run returns.
TEST(Thread, LivesUntilRunReturnsWithoutAnyHandle)
{
    Latch release;
    Latch destroyed;
    auto* thread = new BodyThread([&](BodyThread&) { release.Wait(); }, &destroyed);
    thread->Start().Detach();
    EXPECT_FALSE(destroyed.WaitFor(20ms));
    release.Open();
    EXPECT_TRUE(destroyed.WaitFor(10s));
}

TEST(Thread, JoiningItselfOnlyDetaches)
{
    Latch destroyed;
    std::atomic<bool> returned { false };
    auto* thread = new BodyThread(
        [&](BodyThread& self) {
            self.GetThreadControl().Join();
            returned = true;
        },
        &destroyed);
    thread->Start();
    EXPECT_TRUE(destroyed.WaitFor(10s));
    EXPECT_TRUE(returned);
}

TEST(ThreadDeathTest, ExceptionLeavingRunEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Handle<BodyThread> thread(new BodyThread([](BodyThread&) { throw std::runtime_error("escaped"); }));
            thread->Start().Join();
        },
        "escaped");
}

}  // namespace thread_test
