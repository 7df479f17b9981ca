// The kernel's real container with both message centres running, made this library's
// container for the length of a test, and a gate that holds a delivery on its worker.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kernel/Container.h"
#include "kernel/HPMsgCenter.h"
#include "kernel/MsgCenter.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Handle.h"
#include "sdk/kernel/ContainerAccess.h"

namespace windowtest {

using namespace std::chrono_literals;
using Veko::Utility::Handle;

inline void ShortStopSleep() { std::this_thread::sleep_for(2ms); }

class RealKernel {
public:
    RealKernel()
    {
        m_normal->Start();
        m_hp->Start();
        m_container->RegisterService(NormalMsgCenterName, m_normal);
        m_container->RegisterService(HPMsgCenterName, m_hp);
        Veko::Kernel::g_container = m_container.get();
    }
    ~RealKernel()
    {
        Veko::Kernel::g_container = nullptr;
        m_normal->Stop();
        m_hp->Stop();
    }
    RealKernel(const RealKernel&) = delete;
    RealKernel& operator=(const RealKernel&) = delete;

    Veko::Kernel::Container& Container() { return *m_container; }
    Veko::Kernel::HPMsgCenter& HP() { return *m_hp; }

private:
    Handle<Veko::Kernel::Container> m_container { new Veko::Kernel::Container };
    Handle<Veko::Kernel::MsgCenter> m_normal { new Veko::Kernel::MsgCenter(&ShortStopSleep) };
    Handle<Veko::Kernel::HPMsgCenter> m_hp { new Veko::Kernel::HPMsgCenter(&ShortStopSleep) };
};

// A one-shot latch: Open once, Wait until opened (false after 10 s).
class Gate {
public:
    void Open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_open; });
    }
    bool IsOpen()
    {
        std::lock_guard lock(m_mutex);
        return m_open;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open { false };
};

// True once `handle` is the only one left to its object (false after 10 s).
template <class T>
bool WaitForSoleHandle(const Handle<T>& handle)
{
    for (int i = 0; i < 10000; ++i) {
        if (handle->GetRef() == 1) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

}  // namespace windowtest
