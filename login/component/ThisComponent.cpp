/*
 * Registers the login service and the instruction provider with the host, and owns the threads of
 * the post-login work. Two locks divide the shared state: componentLock guards the worker slots
 * and lists, loginSlotLock the login thread's slot. Joins wait under the component lock, whereas
 * stops take the handle out under a lock and wait after releasing it. Stop relies on this split to
 * reach the login thread while that thread is itself waiting for a worker.
 */
#include "component/ThisComponent.h"

#include <utility>

#include "component/LoginLog.h"
#include "component/ZRLoginApp.h"
#include "instruct/InstructProvider.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "roster/SvcRosterBinding.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/ContainerAccess.h"
#include "service/LoginInterface.h"

namespace Veko::Login {

namespace {

using Guard = Utility::LockT<Utility::RecMutex>;
using Utility::Handle;

Handle<Interface::InstructSvcI> InstructService() { return Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">(); }

}  // namespace

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

ThisComponent* ThisComponent::Instance()
{
    // The cast turns a component of another class, as well as a null pointer, into null.
    return dynamic_cast<ThisComponent*>(Kernel::g_component.load(std::memory_order_acquire));
}

bool ThisComponent::Start()
{
    BindSvcRoster();
    if (const auto registry = GetAPIMgr()) {
        const Handle<LoginInterface> service(new LoginInterface());
        service->OnStart();
        registry->RegisterAPI(Handle<Interface::ServiceInterfaceI>(service.get()));
    }
    if (const auto instructions = InstructService()) {
        // The handle is kept in a member because Stop has to unregister this same provider.
        instructProvider = Handle<Interface::InstructProviderI>(new InstructProvider());
        instructions->RegisterProvider(instructProvider, {});
    }
    BindLogger();
    return true;
}

bool ThisComponent::Stop()
{
    if (const auto instructions = InstructService(); instructions && instructProvider) {
        instructions->UnregisterProvider(instructProvider, {});
        instructProvider = {};
    }
    if (const auto registry = GetAPIMgr()) {
        if (const auto service = registry->GetAPI(LoginServiceName, 1)) {
            registry->UnregisterAPI(service);
            service->OnStop();
        }
    }
    // The post-login work starts to wind down while its workers are stopped.
    if (const ThreadSlot login = LoginThread(); login && login->IsRunning()) login->RequestStop();
    // The login thread's flag is already cleared but its slot is still filled: it may be inside a
    // join, and it is stopped and waited for only after the workers.
    StopThreadSlot(blockLoadThread);
    StopThreadSlot(blockBuildingThread);
    StopThreadSlot(optionsInitThread);
    StopThreadSlot(metaSaveThread);
    StopThreadList(bondThreads);
    StopThreadList(optionThreads);
    StopThreadList(stockThreads);
    StopThreadList(futuresThreads);
    StopThreadSlot(vLoginThread);
    StopLoginThreadSlot();
    RemoveAllMsgs();
    return true;
}

void ThisComponent::StartUpdater(const std::wstring& arguments)
{
    std::wstring commandLine = L"UpdRunner.exe";
    if (!arguments.empty()) commandLine += L" " + arguments;
    const std::string path = platform::WideToUtf8(platform::GetProgramFolder() + L"/UpdRunner");
    std::vector<std::string> argv { path };
    const std::vector<std::wstring> words = platform::SplitCommandLine(commandLine);
    // Word 0 is the program name and is replaced by the full path. With the arguments
    // "-AutoStartup" the words are "UpdRunner.exe" and "-AutoStartup", and argv becomes the path
    // followed by "-AutoStartup".
    for (std::size_t i = 1; i < words.size(); ++i) argv.push_back(platform::WideToUtf8(words[i]));
    const int process = platform::SpawnProcess(path, argv);
    if (process <= 0) return;
    if (CZRLoginApp* app = CZRLoginApp::Instance()) app->KeepUpdater(process);
}

void ThisComponent::StartThreadSlot(ThreadSlot thread)
{
    if (thread) thread->Start();
}

void ThisComponent::StartThreadList(const ThreadList& list)
{
    for (const ThreadSlot& thread : list) StartThreadSlot(thread);
}

void ThisComponent::JoinThreadSlot(ThreadSlot& slot)
{
    Guard guard(componentLock);
    if (!slot || !slot->IsRunning()) return;
    slot->Join();
    slot = {};
}

void ThisComponent::JoinThreadList(ThreadList& list)
{
    Guard guard(componentLock);
    // JoinThreadSlot takes the component lock again, which works because it is recursive. It
    // empties the loop's copy of the handle; the list itself is emptied by clear.
    for (ThreadSlot thread : list) JoinThreadSlot(thread);
    list.clear();
}

void ThisComponent::ClearThreadList(ThreadList& list)
{
    // Declared before the guard and so destroyed after it: the old handles are released once the
    // lock is free. PutThreadSlot and PutLoginThread use the same order.
    ThreadList released;
    Guard guard(componentLock);
    released.swap(list);
}

void ThisComponent::PutThreadSlot(ThreadSlot& slot, ThreadSlot thread)
{
    ThreadSlot released;
    Guard guard(componentLock);
    released = std::exchange(slot, std::move(thread));
}

void ThisComponent::AppendThread(ThreadList& list, ThreadSlot thread)
{
    Guard guard(componentLock);
    list.push_back(std::move(thread));
}

ThreadList ThisComponent::CopyThreadList(const ThreadList& list)
{
    Guard guard(componentLock);
    return list;
}

void ThisComponent::StopThreadSlot(ThreadSlot& slot)
{
    ThreadSlot running;
    {
        Guard guard(componentLock);
        if (!slot || !slot->IsRunning()) return;
        slot->RequestStop();
        // The handle is moved out under the lock, so a second stop finds an empty slot, and the
        // local handle keeps the thread object alive through the join.
        running = std::exchange(slot, ThreadSlot());
    }
    running->Join();
}

void ThisComponent::StopThreadList(ThreadList& list)
{
    ThreadList copies;
    {
        Guard guard(componentLock);
        copies.swap(list);
    }
    // The list is already empty here; each handle is stopped through the loop's own copy, one
    // thread after the other.
    for (ThreadSlot thread : copies) StopThreadSlot(thread);
}

ThreadSlot ThisComponent::LoginThread()
{
    std::lock_guard guard(loginSlotLock);
    return loginThread;
}

ThreadSlot ThisComponent::TakeLoginThread()
{
    std::lock_guard guard(loginSlotLock);
    return std::exchange(loginThread, ThreadSlot());
}

void ThisComponent::PutLoginThread(ThreadSlot thread)
{
    ThreadSlot replaced;
    std::lock_guard guard(loginSlotLock);
    replaced = std::exchange(loginThread, std::move(thread));
}

void ThisComponent::StopLoginThreadSlot()
{
    ThreadSlot running;
    {
        std::lock_guard guard(loginSlotLock);
        if (!loginThread || !loginThread->IsRunning()) return;
        loginThread->RequestStop();
        running = std::exchange(loginThread, ThreadSlot());
    }
    running->Join();
}

}  // namespace Veko::Login
