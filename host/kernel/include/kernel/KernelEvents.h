// The kernel's own events, sent synchronously on the high-performance centre by the thread
// that starts, stops, loads or unloads. The per-component events carry a new copy of the
// component's configuration, which the container's Recycle frees after delivery.
//
// Threads: any thread. The centre handle cached while the container runs is guarded by a lock
// of its own and released outside it.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/core/Handle.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace Veko::Kernel {

enum KernelEvent : std::uint32_t {
    KernelStarting = 10001,       // both centres run, no component loaded yet
    KernelStarted = 10002,        // every component went through both passes
    KernelStopping = 10003,
    ComponentCreated = 10005,     // configured, before Initialize
    ComponentInitialized = 10006,
    ComponentStarting = 10007,
    ComponentStarted = 10008,
    ComponentStopping = 10009,
    ComponentStopped = 10010,
    ComponentUninitializing = 10011,  // unloading only
    ComponentUninitialized = 10012,   // unloading only
};

// The host's container, set by its constructors; the kernel's own code reaches it here.
extern std::atomic<Interface::ContainerI*> g_kernel;

// The high-performance centre of the kernel's container: kept while the container runs (for
// that container only), looked up afresh while it does not; empty without a container.
Utility::Handle<Interface::HPMsgCenterI> GetKernelHPMsgCenter();

// Sends on that centre; without one, nothing is delivered or recycled.
void NotifyKernelEvent(std::uint32_t msgId, void* payload, Utility::Handle<Interface::MsgRecycleI> recycler,
                       Interface::MsgHandlerI* sender);

// A container that goes lets go of the centre kept for it.
void ForgetKernelHPMsgCenter(Interface::ContainerI* container);

}  // namespace Veko::Kernel

namespace Veko::Kernel::Testing {

// Called by Container::Start once both centres run and before its first event, so that a
// test can register its handlers in time. Null removes it.
using KernelStartHook = void (*)();
void SetKernelStartHook(KernelStartHook hook);
KernelStartHook GetKernelStartHook();

}  // namespace Veko::Kernel::Testing
