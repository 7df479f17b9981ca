// ThisComponent: the quote login component. Start binds the server-manager library, creates,
// starts and registers the login service, registers the instruction provider and binds the
// logger; Stop takes them down again and stops every thread the component holds.
//
// Thread slots and lists: the post-login work keeps its workers here, the login service its
// login thread. The component lock (recursive) guards every worker slot and list. A wait for a
// worker (JoinThreadSlot, JoinThreadList) holds the lock for the whole wait, as no worker takes
// it; the login thread does take it there, so what stops the login thread (StopThreadSlot, and
// the login service's own stops) takes the handle out and waits without it. The login thread's
// own slot has a lock of its own, held only to read or swap it: a stop can so clear the login
// thread's run flag while that thread waits for a worker under the component lock.
//
// Threads: Start, Stop and StartUpdater on the host's main (user-interface) thread; the slot
// operations on any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sdk/component/Component.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "threads/StoppableThread.h"

namespace Veko::Login {

using ThreadSlot = Utility::Handle<StoppableThread>;
using ThreadList = std::vector<ThreadSlot>;

inline constexpr const wchar_t* LoginServiceName = L"Veko.Platform.Service.LoginUI";

class ThisComponent : public Kernel::Component {
public:
    explicit ThisComponent(Utility::Handle<Interface::ContainerI> container);
    ~ThisComponent() override;

    // The library's component object, or null while there is none.
    static ThisComponent* Instance();

    bool Start() override;
    bool Stop() override;

    // Starts the updater UpdRunner of the program folder with the arguments (split as a
    // command line); the application object keeps the process so that it ends with the library.
    void StartUpdater(const std::wstring& arguments);

    // Not locked: starts the thread of a copy of the handle; an empty one does nothing.
    static void StartThreadSlot(ThreadSlot thread);
    static void StartThreadList(const ThreadList& list);
    // Under the lock for the whole wait: a running thread is waited for and its slot emptied;
    // a slot whose thread has ended keeps its handle.
    void JoinThreadSlot(ThreadSlot& slot);
    void JoinThreadList(ThreadList& list);
    // No wait: the handles go (the lock is held only to take them out, so a stop running
    // meanwhile never sees a list half emptied).
    void ClearThreadList(ThreadList& list);
    // As the joins, but the run flag is cleared first, and the wait is made without the lock.
    void StopThreadSlot(ThreadSlot& slot);
    void StopThreadList(ThreadList& list);

    // The post-login work's changes of its workers' slots and lists, each under the lock:
    // a replacement (the old thread is released, not stopped), an append and a copy to start.
    void PutThreadSlot(ThreadSlot& slot, ThreadSlot thread);
    void AppendThread(ThreadList& list, ThreadSlot thread);
    ThreadList CopyThreadList(const ThreadList& list);

    // The login thread's slot, for the login service: a copy, a replacement, a take-out.
    ThreadSlot LoginThread();
    ThreadSlot TakeLoginThread();
    void PutLoginThread(ThreadSlot thread);
    // StopThreadSlot for the login thread's slot.
    void StopLoginThreadSlot();

    ThreadSlot blockLoadThread;
    ThreadSlot blockBuildingThread;
    ThreadSlot optionsInitThread;
    ThreadSlot metaSaveThread;
    ThreadList bondThreads;
    ThreadList optionThreads;
    ThreadList stockThreads;
    ThreadList futuresThreads;
    ThreadSlot loginThread;
    ThreadSlot vLoginThread;
    Utility::RecMutex componentLock;
    std::mutex loginSlotLock;
    Utility::Handle<Interface::InstructProviderI> instructProvider;
};

}  // namespace Veko::Login
