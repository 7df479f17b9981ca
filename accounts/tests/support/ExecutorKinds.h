// Doubles for the trade-action executors: a normal centre that several threads may post to and
// that a test waits on, a row of the action factory filled with a test-only kind for one scope,
// and two thread kinds: one that ends at once and one that waits until it is cancelled.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "../../../sdk/tests/component/ComponentFakes.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "executors/ThreadActionExecutor.h"
#include "platform/clock.h"
#include "virtual/actions/TradeActionMgr.h"

namespace executortest {

using Veko::Utility::Handle;

// What was posted, in order, from any thread; `onPost` (when set) runs on the posting thread
// after the body was kept, outside the centre's lock, as a handler the centre calls at once.
class WaitingCentre : public componenttest::RecordingMsgCenter {
public:
    struct Posted {
        std::uint32_t msgId;
        Json::Value body;
    };

    void Post(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI*) override
    {
        Keep(msgId, std::move(payload));
        payload = Json::Value();
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI*) override
    {
        Keep(msgId, payload);
    }

    std::vector<Posted> All()
    {
        std::lock_guard guard(m_lock);
        return m_posted;
    }
    std::vector<Json::Value> Bodies(std::uint32_t msgId)
    {
        std::vector<Json::Value> bodies;
        for (const Posted& posted : All())
            if (posted.msgId == msgId) bodies.push_back(posted.body);
        return bodies;
    }
    // Waits, at most `limit` of real time, until `count` messages of `msgId` have come.
    bool WaitFor(std::uint32_t msgId, std::size_t count,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, limit, [&] { return CountLocked(msgId) >= count; });
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_posted.clear();
    }

    std::function<void(std::uint32_t, const Json::Value&)> onPost;

private:
    void Keep(std::uint32_t msgId, Json::Value body)
    {
        const Json::Value copy = body;
        {
            std::lock_guard guard(m_lock);
            m_posted.push_back({ msgId, std::move(body) });
        }
        m_changed.notify_all();
        if (onPost) onPost(msgId, copy);
    }
    std::size_t CountLocked(std::uint32_t msgId) const
    {
        std::size_t count = 0;
        for (const Posted& posted : m_posted) count += posted.msgId == msgId;
        return count;
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Posted> m_posted;
};

// Fills the factory's row `name` with `make` while the scope lives and puts the old maker back.
class FilledKind {
public:
    FilledKind(const wchar_t* name, Veko::Account::TradeActionMgr::ExecutorMaker make)
    {
        for (auto& kind : Veko::Account::TradeActionMgr::ExecutorKinds())
            if (std::wstring(kind.name) == name) m_row = &kind;
        EXPECT_NE(m_row, nullptr) << "no row named that";
        if (m_row) m_previous = m_row->make.exchange(make);
    }
    ~FilledKind()
    {
        if (m_row) m_row->make = m_previous;
    }
    FilledKind(const FilledKind&) = delete;
    FilledKind& operator=(const FilledKind&) = delete;

private:
    Veko::Account::TradeActionMgr::ExecutorKind* m_row { nullptr };
    Veko::Account::TradeActionMgr::ExecutorMaker m_previous { nullptr };
};

// The factory row's maker of a kind.
template <class Kind>
Veko::Account::TradeActionMgr::ExecutorHandle Make(Json::Value&& accountId, Json::Value&& record)
{
    return Veko::Account::TradeActionMgr::ExecutorHandle(new Kind(accountId, record));
}

// Marks, when the body unwinds, that it did.
struct UnwindMark {
    explicit UnwindMark(std::atomic<bool>& mark) : mark(mark) {}
    ~UnwindMark() { mark = true; }
    std::atomic<bool>& mark;
};

// Posts "Starting", then exits "OK" with code 7 and option {"Why": "done"}; nothing after the
// Exit runs.
class ExitingExecutor : public Veko::Account::ThreadActionExecutor {
public:
    ExitingExecutor(const Json::Value& accountId, const Json::Value& record)
        : TradeActionExecutor(accountId, record), ThreadActionExecutor(accountId, record)
    {
    }

    std::atomic<bool> unwound { false };
    std::atomic<bool> ranOn { false };

protected:
    void RunAction() override
    {
        UnwindMark mark(unwound);
        SetActionStatus(L"Starting", Json::Value());
        Json::Value option(Json::objectValue);
        option[L"Why"] = L"done";
        Exit(L"OK", 7, option);
        ranOn = true;
    }
};

// Posts "Starting", then "Waiting" {"Woken": bool} after each wait of 1000 ms until it is told
// to stop, and exits "Abort" with code -3.
class WaitingExecutor : public Veko::Account::ThreadActionExecutor {
public:
    WaitingExecutor(const Json::Value& accountId, const Json::Value& record)
        : TradeActionExecutor(accountId, record), ThreadActionExecutor(accountId, record)
    {
    }

    std::atomic<bool> unwound { false };
    std::atomic<bool> ranOn { false };

protected:
    void RunAction() override
    {
        UnwindMark mark(unwound);
        SetActionStatus(L"Starting", Json::Value());
        while (IsActionRunning()) {
            const bool woken = Wait(1000);
            if (!IsActionRunning()) break;
            Json::Value info(Json::objectValue);
            info[L"Woken"] = woken;
            SetActionStatus(L"Waiting", info);
        }
        Exit(L"Abort", -3, Json::Value());
        ranOn = true;
    }
};

// A virtual-account manager that hands out one account under one id.
class OneVAccountMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::VirtualAccountMgrI {
public:
    explicit OneVAccountMgr(Json::Value id)
        : ServiceInterface(L"Veko.Platform.Service.VirtualAccountMgr", 1), m_id(std::move(id))
    {
    }
    void DeleteVirtualAccount(const Json::Value&) override {}
    Handle<Veko::Interface::VirtualAccountI> GetVirtualAccount(const Json::Value& id) override
    {
        return id == m_id ? account : Handle<Veko::Interface::VirtualAccountI>();
    }
    std::set<Json::Value> GetVirtualAccountIDs() override { return {}; }
    Handle<Veko::Interface::VirtualAccountI> CreateVirtualAccount(const Json::Value&) override { return {}; }

    Handle<Veko::Interface::VirtualAccountI> account;

private:
    const Json::Value m_id;
};

// The statuses posted so far, in order.
inline std::vector<std::wstring> Statuses(WaitingCentre& centre)
{
    std::vector<std::wstring> statuses;
    for (const Json::Value& body : centre.Bodies(Veko::Account::TradeActionStatusMsg))
        statuses.push_back(body[L"ActionStatus"].asString());
    return statuses;
}

// Moves the virtual clock by `stepMs` until `count` messages of `msgId` have come, within a
// bounded real time: a step taken before the executor waits is simply not seen by it.
inline bool StepUntil(WaitingCentre& centre, std::uint32_t msgId, std::size_t count, std::uint64_t stepMs = 1000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        platform::AdvanceVirtualClock(stepMs);
        if (centre.WaitFor(msgId, count, std::chrono::milliseconds(20))) return true;
    }
    return false;
}

}  // namespace executortest
