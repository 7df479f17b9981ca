// The stage of the condition-order tests: the manager stage with the cloud service double (reset,
// bound as "7", logged in), the manual time service and a log that also keeps WriteLog and
// WriteToSystemLog lines. With a running centre, the kernel's own normal centre replaces the
// keeping one: the double's answers then reach the accounts on the centre's workers, and the
// accounts' condition-order messages reach `heard`.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AccountTimeSvc.h"
#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "ManagerStage.h"
#include "kernel/MsgCenter.h"

namespace accounttest {

using cloudtest::CloudServiceDouble;

struct WrittenLine {
    int id { 0 };
    std::wstring text;
    std::wstring extra;
    std::wstring module;
    bool system { false };
};

class CloudLog : public RecordingLog {
public:
    void WriteLog(int id, unsigned char, int, const std::wstring& module, const std::wstring& text,
                  const std::wstring& extra) override
    {
        std::lock_guard guard(m_writtenLock);
        m_written.push_back({ id, text, extra, module, false });
    }
    void WriteToSystemLog(int id, const std::wstring& text, const std::wstring& extra, const std::wstring& module) override
    {
        std::lock_guard guard(m_writtenLock);
        m_written.push_back({ id, text, extra, module, true });
    }
    std::vector<WrittenLine> Written()
    {
        std::lock_guard guard(m_writtenLock);
        return m_written;
    }
    // Every text of every line, the detail lines included.
    std::vector<std::wstring> AllTexts()
    {
        std::vector<std::wstring> texts;
        for (const WrittenLine& line : Written()) texts.insert(texts.end(), { line.text, line.extra, line.module });
        for (const LogLine& line : Lines()) texts.insert(texts.end(), { line.text, line.detail, line.record.toFastString() });
        return texts;
    }

private:
    std::mutex m_writtenLock;
    std::vector<WrittenLine> m_written;
};

// What a running centre delivered of the numbers it listens to, from any worker.
class HeardMessages : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        {
            std::lock_guard guard(m_lock);
            m_heard.push_back({ msgId, payload });
        }
        m_changed.notify_all();
    }
    std::vector<Json::Value> Of(std::uint32_t msgId)
    {
        std::lock_guard guard(m_lock);
        std::vector<Json::Value> found;
        for (const auto& [id, payload] : m_heard)
            if (id == msgId) found.push_back(payload);
        return found;
    }
    // True once `count` messages of the number came in time.
    bool WaitFor(std::uint32_t msgId, std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, wait, [&] {
            std::size_t n = 0;
            for (const auto& heard : m_heard) n += heard.first == msgId;
            return n >= count;
        });
    }

    // True once `done` holds, asked again after each message that came, or at the deadline.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, wait, done);
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::pair<std::uint32_t, Json::Value>> m_heard;
};

class CloudStage : public ManagerStage {
public:
    explicit CloudStage(bool runningCentre = false)
    {
        cloud->Reset();
        Add(log);
        Add(time);
        Add(cloud);
        if (!runningCentre) return;
        container->RegisterService(NormalMsgCenterName, running);
        running->Start();
        for (const std::uint32_t id : { 58007026u, 58007159u }) running->Register(id, heard);
    }
    ~CloudStage()
    {
        // No answer may reach a centre or an account after the test.
        cloud->StopAnswering();
        running->Stop();
    }

    Handle<CloudLog> log { new CloudLog };
    Handle<AccountTimeSvc> time { new AccountTimeSvc };
    Handle<CloudServiceDouble> cloud { CloudServiceDouble::Instance() };
    Handle<Veko::Kernel::MsgCenter> running { new Veko::Kernel::MsgCenter(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }) };
    Handle<HeardMessages> heard { new HeardMessages };
};

}  // namespace accounttest
