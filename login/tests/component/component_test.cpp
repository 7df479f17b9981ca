// The component object: what Start registers and Stop takes down, the thread slots and lists,
// and the binding of the server-manager library and of the logger.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <future>

#include "../support/LoginStage.h"
#include "component/ThisComponent.h"
#include "platform/module.h"
#include "roster/SvcRosterBinding.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LoginI.h"
#include "sdk/json/reader.h"

namespace {

using namespace logintest;
using Veko::Interface::InstructParams;
using Veko::Interface::InstructProviderI;
using Veko::Login::StoppableThread;
using Veko::Login::ThisComponent;
using Veko::Login::ThreadList;
using Veko::Login::ThreadSlot;

// Records providers and options in call order. Both calls share `optionsSeen`, so entry 0 belongs
// to the first registration. The stored handles keep a provider alive after the component has
// released its own, which makes the later comparison of the two lists valid.
class FakeInstructions : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    FakeInstructions() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}
    void RegisterProvider(Handle<InstructProviderI> provider, const InstructParams& options) override
    {
        registered.push_back(provider);
        optionsSeen.push_back(options);
    }
    void UnregisterProvider(Handle<InstructProviderI> provider, const InstructParams& options) override
    {
        unregistered.push_back(provider);
        optionsSeen.push_back(options);
    }
    void ReloadInstructs(const InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return {}; }
    Handle<InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    bool HasInstruct(const std::wstring&) override { return false; }
    void ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) override {}
    Json::Value Execute(const std::wstring&, const InstructParams&, const InstructParams&) override { return {}; }
    void RunDeferredCall(std::uint32_t) override {}

    std::vector<Handle<InstructProviderI>> registered;
    std::vector<Handle<InstructProviderI>> unregistered;
    std::vector<InstructParams> optionsSeen;
};

// A thread whose run is the given body; it records nothing of its own.
class BodyThread : public StoppableThread {
public:
    // The body receives the thread itself, so it can poll ShouldRun and decide when to end.
    explicit BodyThread(std::function<void(BodyThread&)> body) : m_body(std::move(body)) {}
    void run() override { m_body(*this); }

private:
    std::function<void(BodyThread&)> m_body;
};

// The thread is returned unstarted. A test can thus place it in a slot or list first and start it
// afterwards.
ThreadSlot Thread(std::function<void(BodyThread&)> body) { return ThreadSlot(new BodyThread(std::move(body))); }

// Runs until its run flag is cleared.
ThreadSlot UntilStopped(std::function<void()> atStop = {})
{
    // `atStop` is captured by value because the parameter is gone by the time the thread runs.
    return Thread([atStop](BodyThread& self) {
        while (self.ShouldRun()) std::this_thread::sleep_for(1ms);
        // Runs on the thread itself, after the flag was cleared but while IsRunning is still true.
        // A test can use it to record what the other threads are doing at the moment of the stop.
        if (atStop) atStop();
    });
}

class Component : public LoginStage {
protected:
    // Member initialisers run before this body, so the component is already constructed when the
    // centres are added.
    Component() { AddCentres(); }

    Handle<ThisComponent> component { new ThisComponent(Handle<Veko::Interface::ContainerI>(container.get())) };
    Handle<FakeInstructions> instructions { new FakeInstructions };
};

TEST_F(Component, StartRegistersTheServiceAndTheProviderAndStopTakesThemDown)
{
    Add(instructions);
    ASSERT_TRUE(component->Start());
    // The cast also checks that the registered object really offers the LoginI interface, not just
    // that something has the name.
    const auto service = Handle<Veko::Interface::LoginI>::DynamicCast(container->GetService(L"Veko.Platform.Service.LoginUI"));
    ASSERT_TRUE(service);
    // The name with and without the version suffix must lead to one object.
    EXPECT_EQ(container->GetService(L"Veko.Platform.Service.LoginUI.1").get(), container->GetService(L"Veko.Platform.Service.LoginUI").get());
    // Started: it follows the session states.
    EXPECT_EQ(highPerformance->Registrations(Veko::Interface::MsgSessionStatus), 1u);
    ASSERT_EQ(instructions->registered.size(), 1u);
    EXPECT_EQ(instructions->registered[0], component->instructProvider);
    EXPECT_TRUE(instructions->optionsSeen[0].empty());

    ASSERT_TRUE(component->Stop());
    EXPECT_FALSE(container->GetService(L"Veko.Platform.Service.LoginUI"));
    EXPECT_EQ(highPerformance->Registrations(Veko::Interface::MsgSessionStatus), 0u);
    ASSERT_EQ(instructions->unregistered.size(), 1u);
    EXPECT_EQ(instructions->unregistered[0], instructions->registered[0]);
    // Stop also drops the component's own handle to the provider, so the handles in the fake are
    // what still hold it here.
    EXPECT_FALSE(component->instructProvider);
    // The other life-cycle steps answer true and do nothing.
    EXPECT_TRUE(component->Initialize());
    EXPECT_TRUE(component->Uninitialize());
    EXPECT_TRUE(component->Hook(3));
}

TEST_F(Component, MissingRegistryOrInstructionServiceLeaveTheirPartsOut)
{
    container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    // The instruction service is present in the container under both names, so the empty list of
    // providers results from the missing registry alone. Start succeeds all the same.
    container->RegisterService(L"Veko.Platform.Service.InstructSvc", instructions);
    container->RegisterService(L"Veko.Platform.Service.InstructSvc.1", instructions);
    EXPECT_TRUE(component->Start());
    EXPECT_FALSE(container->GetService(L"Veko.Platform.Service.LoginUI"));
    EXPECT_TRUE(instructions->registered.empty());
    EXPECT_TRUE(component->Stop());

    // The reverse case: with the registry back and the instruction service gone, the login service
    // appears and only the provider is left out. Stop copes with both partial starts.
    container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
    container->UnregisterService(L"Veko.Platform.Service.InstructSvc");
    container->UnregisterService(L"Veko.Platform.Service.InstructSvc.1");
    EXPECT_TRUE(component->Start());
    EXPECT_TRUE(container->GetService(L"Veko.Platform.Service.LoginUI"));
    EXPECT_TRUE(instructions->registered.empty());
    EXPECT_TRUE(component->Stop());
}

TEST_F(Component, SlotWaitsLeaveEndedThreadsAndEmptyLists)
{
    // An empty slot is accepted by both the wait and the stop, so callers need no check of their
    // own.
    ThreadSlot empty;
    component->JoinThreadSlot(empty);
    component->StopThreadSlot(empty);
    EXPECT_FALSE(empty);

    // Ended before the wait: the handle stays.
    ThreadSlot ended = Thread([](BodyThread&) {});
    ThisComponent::StartThreadSlot(ended);
    // Joining directly makes sure that the thread has ended before the component looks at it. A
    // slot that is still set therefore does not mean a running thread; IsRunning has to be asked
    // as well.
    ended->Join();
    component->JoinThreadSlot(ended);
    EXPECT_TRUE(ended);
    component->StopThreadSlot(ended);
    EXPECT_TRUE(ended);

    // Running: waited for, emptied; a stop clears the run flag first.
    std::atomic<bool> release { false };
    // This body ignores the run flag and ends only on `release`, so the wait cannot succeed by
    // quietly asking the thread to stop.
    ThreadSlot running = Thread([&](BodyThread&) {
        while (!release) std::this_thread::sleep_for(1ms);
    });
    ThisComponent::StartThreadSlot(running);
    // The wait blocks until the thread ends, so it runs on a second thread while this one keeps
    // control of `release`.
    auto waited = std::async(std::launch::async, [&] { component->JoinThreadSlot(running); });
    // Gives the wait time to begin while the thread is still running. If it began after the end,
    // the slot would keep its thread and the check for an empty slot would fail.
    std::this_thread::sleep_for(20ms);
    release = true;
    waited.get();
    EXPECT_FALSE(running);
    ThreadSlot stopped = UntilStopped();
    ThisComponent::StartThreadSlot(stopped);
    // A second handle is needed because the stop empties the slot, after which the thread's flags
    // could not be read.
    const ThreadSlot kept = stopped;
    component->StopThreadSlot(stopped);
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(kept->IsRunning());
    EXPECT_FALSE(kept->ShouldRun());

    // Lists end empty, whether their threads ran or had ended.
    ThreadList list { Thread([](BodyThread&) {}), UntilStopped(), Thread([](BodyThread&) {}) };
    ThisComponent::StartThreadList(list);
    // Makes sure that the list holds at least one ended thread next to a running one when the stop
    // comes.
    list[0]->Join();
    component->StopThreadList(list);
    EXPECT_TRUE(list.empty());
    ThreadList done { Thread([](BodyThread&) {}) };
    ThisComponent::StartThreadList(done);
    component->JoinThreadList(done);
    EXPECT_TRUE(done.empty());
    ThreadList cleared { UntilStopped() };
    const ThreadSlot loose = cleared[0];
    ThisComponent::StartThreadList(cleared);
    // Clearing only forgets the handles: it neither asks the threads to stop nor waits for them.
    // The test therefore keeps `loose` and ends the thread itself.
    component->ClearThreadList(cleared);
    EXPECT_TRUE(cleared.empty());
    EXPECT_TRUE(loose->IsRunning());
    loose->RequestStop();
    loose->Join();
}

// The login thread takes the component lock while it waits for its workers; the stop must not
// hold that lock while it waits for the login thread.
TEST_F(Component, StopDoesNotWaitForTheLoginThreadUnderTheComponentLock)
{
    component->loginThread = Thread([this](BodyThread& self) {
        while (self.ShouldRun()) {
            // The slot is empty, so there is nothing to wait for; the call is made for the lock it
            // takes, again and again while Stop is at work.
            component->JoinThreadSlot(component->metaSaveThread);
            std::this_thread::sleep_for(1ms);
        }
        // On its way out the work still waits for its workers.
        for (int i = 0; i < 50; ++i) component->JoinThreadList(component->stockThreads);
    });
    ThisComponent::StartThreadSlot(component->loginThread);
    auto stopped = std::async(std::launch::async, [&] { return component->Stop(); });
    // Ten seconds without a result is taken as a deadlock. The process must then be ended
    // outright, since the destructor of a future from std::async waits for its task and would hang
    // the test program instead of failing it.
    if (stopped.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "Stop and the login thread wait for each other";
        std::_Exit(1);
    }
    EXPECT_TRUE(stopped.get());
    EXPECT_FALSE(component->loginThread);
}

TEST_F(Component, StopAsksTheLoginThreadFirstAndWaitsForItLast)
{
    // The bodies capture these slots by reference and read one another through them, so all three
    // are declared first and filled before any thread starts.
    ThreadSlot login;
    ThreadSlot worker;
    ThreadSlot virtualLogin;
    std::atomic<bool> loginAskedBeforeWorker { false };
    std::atomic<bool> workerEndedBeforeVirtual { false };
    std::atomic<bool> loginRanPastVirtual { false };
    // After being asked to stop, this thread still waits for the virtual login to end. A Stop that
    // waited for it before stopping the virtual login would never return.
    login = Thread([&](BodyThread& self) {
        while (self.ShouldRun()) std::this_thread::sleep_for(1ms);
        while (virtualLogin->IsRunning()) std::this_thread::sleep_for(1ms);
    });
    // Each flag is taken at the moment its thread is stopped. Together they fix the order: the
    // login thread is asked, the worker is stopped and waited for, then the virtual login, and
    // last the login thread is waited for.
    worker = UntilStopped([&] { loginAskedBeforeWorker = !login->ShouldRun(); });
    virtualLogin = UntilStopped([&] {
        workerEndedBeforeVirtual = !worker->IsRunning();
        loginRanPastVirtual = login->IsRunning();
    });
    component->loginThread = login;
    component->blockLoadThread = worker;
    component->vLoginThread = virtualLogin;
    // The slots of the component refer to the same threads, so starting them through the local
    // handles is enough.
    for (const ThreadSlot& t : { login, worker, virtualLogin }) t->Start();
    component->futuresThreads.push_back(UntilStopped());
    ThisComponent::StartThreadList(component->futuresThreads);

    EXPECT_TRUE(component->Stop());
    EXPECT_TRUE(loginAskedBeforeWorker);
    EXPECT_TRUE(workerEndedBeforeVirtual);
    EXPECT_TRUE(loginRanPastVirtual);
    EXPECT_FALSE(login->IsRunning());
    EXPECT_FALSE(component->blockLoadThread || component->vLoginThread);
    // The login thread may have ended by itself before its turn; then its slot keeps it.
    EXPECT_TRUE(!component->loginThread || !component->loginThread->IsRunning());
    EXPECT_TRUE(component->futuresThreads.empty());
}

TEST_F(Component, ExportsCreateAndDestroyLikeEveryComponent)
{
    // The class the library exports is the one built here; a null object is left alone.
    Veko::Interface::ComponentI* made = Veko::Kernel::NewComponent<ThisComponent>(Handle<Veko::Interface::ContainerI>());
    // A new object has a reference count of 0 and no handle owns it, so the test deletes it
    // directly. Destruction must also clear the static instance pointer, or later callers would
    // get a dangling one.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRef(), 0);
    delete made;
    EXPECT_EQ(ThisComponent::Instance(), nullptr);
}

// The server-manager library as the component finds it in its program folder. A look-up by
// name finds the first library of that name loaded, and the binding keeps what it loaded, so
// a test here would see the stand-in an earlier test of the process bound: each begins and
// ends with no library of that name loaded.
class Roster : public LoginStage {
protected:
    Roster() { UnloadEveryCopy(); }
    ~Roster() override { UnloadEveryCopy(); }

    // A library of that name already loaded is the one bound.
    void Preload(const char* library)
    {
        // The handle is remembered because each successful dlopen needs its own dlclose before the
        // library can leave the process.
        void* loaded = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(loaded, nullptr) << ::dlerror();
        m_preloaded.push_back(loaded);
    }
    // Counts the filled pointers by reading the structure as an array. This holds only while the
    // structure consists of nothing but SvcRosterFunctionCount function pointers; a member of
    // another kind would break it.
    static int Bound()
    {
        const auto& f = Veko::Login::SvcRoster();
        const auto* pointers = reinterpret_cast<void* const*>(&f);
        int bound = 0;
        for (int i = 0; i < Veko::Login::SvcRosterFunctionCount; ++i) bound += pointers[i] ? 1 : 0;
        return bound;
    }

private:
    void UnloadEveryCopy()
    {
        // The order matters: a failed binding empties the pointers first, and only then are the
        // libraries released, so that no pointer leads into unloaded code.
        Veko::Login::BindSvcRoster((root / "bin" / "Absent.dll").wstring());  // no pointer into them is left
        // The exchange leaves the member empty, so a second call of this method cannot close the
        // same handle twice.
        for (void* loaded : std::exchange(m_preloaded, {})) ::dlclose(loaded);
        // One release may not be enough, as loads are counted. The loop goes on until the name is
        // no longer found or a release fails.
        for (HMODULE bound = GetModuleHandleW(L"SvcRosterInterface.dll"); bound && FreeLibrary(bound);
             bound = GetModuleHandleW(L"SvcRosterInterface.dll")) {
        }
        // RTLD_NOLOAD loads nothing and only returns a handle for a library already resident, so
        // null confirms that the process is free of it.
        EXPECT_EQ(::dlopen("libSvcRosterInterface.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    }

    std::vector<void*> m_preloaded;
};

TEST_F(Roster, TheStandInFillsEveryPointer)
{
    EXPECT_TRUE(Veko::Login::BindSvcRoster(vekotest::Widen(STAGED_SVCROSTER)));
    EXPECT_EQ(Bound(), 36);
    EXPECT_NE(Veko::Login::SvcRoster().CheckIfGreenWayServerExist, nullptr);
    // Calling through one pointer checks that it leads to a working function and is not merely
    // set.
    EXPECT_EQ(Veko::Login::SvcRoster().CheckIfGreenWayServerExist(), 0);
}

TEST_F(Roster, AnotherVersionLeavesEveryPointerEmptyAndTheServiceStillStarts)
{
    // With the other version already loaded, the binding meets it first. The result is all or
    // nothing: 0 pointers are filled, and Start still succeeds with its service registered.
    Preload((std::string(LOGIN_FIXTURES) + "/version2/libSvcRosterInterface.so").c_str());
    Handle<ThisComponent> component(new ThisComponent(Handle<Veko::Interface::ContainerI>(container.get())));
    EXPECT_TRUE(component->Start());
    EXPECT_EQ(Bound(), 0);
    EXPECT_TRUE(container->GetService(L"Veko.Platform.Service.LoginUI"));
    component->Stop();
}

TEST_F(Roster, AMissingFunctionLeavesOnlyItsPointerEmpty)
{
    Preload((std::string(LOGIN_FIXTURES) + "/partial/libSvcRosterInterface.so").c_str());
    // The binding reports success with only 1 pointer filled. Success therefore does not promise
    // every function, and a caller has to test the pointer it wants to use.
    EXPECT_TRUE(Veko::Login::BindSvcRoster());
    EXPECT_EQ(Bound(), 1);
    EXPECT_NE(Veko::Login::SvcRoster().Initialize, nullptr);
}

TEST_F(Roster, WithoutTheLibraryNothingIsBound)
{
    // A path that leads nowhere gives false, unlike the partial library above, and leaves no
    // pointer set.
    EXPECT_FALSE(Veko::Login::BindSvcRoster((root / "bin" / "Absent.dll").wstring()));
    EXPECT_EQ(Bound(), 0);
}

// The logger: ZRSvc of the component folder (here the host's recording stand-in).
class Logger : public LoginStage {
protected:
    Logger()
    {
        ::setenv("VEKO_HOST_RECORD", (root / "record.txt").c_str(), 1);
        // The manager is shared by the whole process, so one bound by an earlier test is dropped
        // before each test here.
        Veko::Login::SetLoggerManager(nullptr);
    }
    ~Logger() override { ::unsetenv("VEKO_HOST_RECORD"); }
    std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        std::ifstream file(root / "record.txt");
        // Cuts each record after its first space, leaving for example "Write 1000 10 1 ...". A
        // line without a space is kept whole, since npos + 1 wraps to 0. If no record was written,
        // the file cannot be opened and the list is empty.
        for (std::string line; std::getline(file, line);) events.push_back(line.substr(line.find(' ') + 1));
        return events;
    }
};

TEST_F(Logger, OpensTheSystemLogAndWritesTheLoginsLines)
{
    // The link must be in place before BindLogger runs, because the library is looked for in the
    // Components folder at that moment.
    fs::create_symlink(std::string(HOST_FIXTURES) + "/libZRSvc.so", root / "bin" / "Components" / "libZRSvc.so");
    Veko::Login::BindLogger();
    ASSERT_NE(Veko::Login::LoggerManager(), nullptr);
    Veko::Login::LogLoginLine(L"行情|测试");
    Veko::Login::LogLine(10, 1, L"LoginThread", L"行情|步骤");
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    ASSERT_TRUE(events[0].starts_with("CreateLogger "));
    Json::Value configuration;
    Json::Reader reader;
    // The prefix "CreateLogger " has 13 characters, so the rest of the event is the JSON
    // configuration alone.
    ASSERT_TRUE(reader.parseUtf8(events[0].substr(13), configuration));
    const std::vector<std::wstring> keys = { L"Id", L"Path", L"Name", L"Sync", L"Verify", L"Encrypt", L"Binary",
                                             L"Local", L"Level", L"LastN", L"MaxaSize", L"TotalSize", L"Merge" };
    // An equal count together with the membership of each name means that the configuration has
    // exactly these 13 keys; one added later fails here.
    EXPECT_EQ(configuration.size(), keys.size());
    for (const auto& key : keys) EXPECT_TRUE(configuration.isMember(key)) << platform::WideToUtf8(key);
    EXPECT_EQ(configuration[L"Id"], Json::Value(1000));
    EXPECT_EQ(configuration[L"Path"], Json::Value(platform::Utf8ToWide((root / "bin").string())));
    EXPECT_EQ(configuration[L"Name"], Json::Value(L"login_component_tests"));
    EXPECT_EQ(configuration[L"Encrypt"], Json::Value(true));
    EXPECT_EQ(configuration[L"Sync"], Json::Value(false));
    EXPECT_EQ(configuration[L"Level"], Json::Value(255));
    EXPECT_EQ(configuration[L"LastN"], Json::Value(100));
    EXPECT_EQ(configuration[L"TotalSize"], Json::Value(10000));
    // The number 1000 is the Id from the configuration. LogLoginLine supplies 40, 5 and the module
    // name itself, while LogLine passes on what it is given. In both, a "|" is appended to the
    // text.
    EXPECT_EQ(events[1], "Write 1000 40 5 行情登录组件 行情|测试|");
    EXPECT_EQ(events[2], "Write 1000 10 1 LoginThread 行情|步骤|");
}

TEST_F(Logger, WithoutZRSvcNothingIsWritten)
{
    Veko::Login::BindLogger();
    // Without the link the manager stays null, and the call below must then do nothing instead of
    // using it.
    EXPECT_EQ(Veko::Login::LoggerManager(), nullptr);
    Veko::Login::LogLoginLine(L"行情|测试");
    EXPECT_TRUE(Events().empty());
}

}  // namespace
