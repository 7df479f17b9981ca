/*
 * Brings the quote data stores up inside the container, takes them down again, and routes the
 * container's messages to them in between. Initialize must come first, since Start and the message
 * handlers work on the stores it sets up; Stop must come before Uninitialize, since it still
 * writes snapshots from the market table and drains the save queues. Services are looked up by
 * name when they are needed, not kept as members. Quotes and data requests go to the data agents,
 * timer ticks to the agents or the re-initialisation tasks, and download steps to the store
 * functions.
 */
#include "component/ThisComponent.h"

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "advance/AdvanceDataSvc.h"
#include "agents/DataAgentMgr.h"
#include "basequote/MarketMarks.h"
#include "blocks/BlockMgr.h"
#include "blocks/ServerVirtualStockMap.h"
#include "blocks/UserMarketMgr.h"
#include "centres/CalculatorRegistry.h"
#include "centres/DataCenterRegistry.h"
#include "component/StoreSteps.h"
#include "extdata/ExtDataMgr.h"
#include "extdata/QuoteFieldNames.h"
#include "futures/FuturesInfo.h"
#include "instruct/InstructProvider.h"
#include "optionsvc/OptionsDataSvc.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "quotetables/TableHooks.h"
#include "reinit/ReinitEnv.h"
#include "reinit/ReinitTaskMgr.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/ModuleInfo.h"
#include "series/HisDataCache.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "tables/MarketTable.h"

namespace Veko::DataMgr {

namespace {

using Interface::ServiceInterfaceI;
using Utility::Handle;
using Guard = std::lock_guard<Utility::RecMutex>;

constexpr const wchar_t* VersionAddress = L"jpath://KRLT/Veko/System/Components/DataMgr/Version";
constexpr const wchar_t* InstructSvcName = L"Veko.Platform.Service.InstructSvc";
constexpr const wchar_t* SessionMgrName = L"Veko.Platform.Service.QuoteSessionMgr";
constexpr const wchar_t* BaseName = L"Veko.Platform.Service.BaseQuoteDataSvc";
constexpr const wchar_t* SubscribeName = L"Veko.Platform.Service.QuoteSubscribeSvc";
constexpr const wchar_t* AdvanceName = L"Veko.Platform.Service.AdvanceDataSvc";
constexpr const wchar_t* OptionsName = L"Veko.Platform.Service.OptionsDataSvc";

// Asked of the container each time: what a stop takes down must be what is registered now.
template <class I>
Handle<I> FindService(const wchar_t* name)
{
    // Callers have to test the handle: it is empty without a container, and the cast covers a
    // service registered under the name with another type.
    const auto container = GetContainer();
    return container ? Handle<I>::DynamicCast(container->GetService(name)) : Handle<I>();
}

template <class Service>
Handle<Service> Make(const std::function<Handle<Service>()>& maker)
{
    // Calling an empty std::function would throw std::bad_function_call, so an empty maker is
    // turned into an empty handle here.
    return maker ? maker() : Handle<Service>();
}

Json::Value EmptyObject() { return Json::Value(Json::objectValue); }

Handle<Interface::SessionI> DefaultQuoteSession()
{
    const auto manager = FindService<Interface::SessionMgrI>(SessionMgrName);
    return manager ? manager->GetDefaultSession() : Handle<Interface::SessionI>();
}

}  // namespace

DataServiceMakers DefaultDataServiceMakers()
{
    DataServiceMakers makers;
    makers.base = [] { return Handle<BaseQuote::BaseQuoteDataSvc>(new BaseQuote::BaseQuoteDataSvc()); };
    makers.subscribe = [] { return Handle<Interface::QuoteSubscribeSvcI>(new QuoteSubscribeSvc()); };
    makers.advance = [] { return Handle<ServiceInterfaceI>(new AdvanceDataSvc()); };
    makers.options = [] { return Handle<ServiceInterfaceI>(new OptionsDataSvc()); };
    return makers;
}

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container)
    : ThisComponent(std::move(container), DefaultDataServiceMakers())
{
}

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container, DataServiceMakers makers)
    : Component(std::move(container)), m_makers(std::move(makers))
{
}

bool ThisComponent::Initialize()
{
    // The bare Instance() calls make the stores now, before Start lets messages reach them from
    // several threads.
    ServerVirtualStockMap::Instance();
    FuturesInfo::Instance();
    QuoteFieldNames::Instance().Init();

    MarketTable::Instance();
    BlockMgr::Instance();
    CUserMarketMgr::Instance();

    HisDataCache::Instance().StartSaveThread();
    ExtDataMgr::Instance().StartSaveThread();
    DataAgentMgr::Instance();
    ReinitTaskMgr::Instance();
    // The function asks for the manager at each call and does not hold it, so it has to be
    // withdrawn before ReinitTaskMgr is destroyed.
    QuoteTables::SetMarketReinitQueue([](int marketId) { ReinitTaskMgr::Instance().AddMarket(marketId); });
    QuoteTables::SetDefaultSessionSource(DefaultQuoteSession);

    std::srand(GetTickCount());

    // The two registries number their types differently: options is 2 and bonds 1 among the
    // centres, but 1 and 3 among the calculators. Create does not initialise the centres, so both
    // stay empty until a Reinit.
    DataCenterRegistry::Instance().Create(DataCenterRegistry::OptionsType);
    DataCenterRegistry::Instance().Create(DataCenterRegistry::BondsType);
    // This makes the registry alone. The first hook below has a calculator made when its kind is
    // first asked for, and answers false for a kind that has none, such as 2.
    CalculatorRegistry::Instance();
    // A re-initialisation clears the main-contract marks before the main-contracts block marks them again.
    ServiceReinitEnv::SetHooks({ [](int kind) { return CalculatorRegistry::Instance().Get(kind) != nullptr; },
                                 [] { BaseQuote::ClearMainContractMarks(); } });

    SetJPathString(VersionAddress, GetModuleVersionString());
    return true;
}

bool ThisComponent::Uninitialize()
{
    // The hooks lead back into the managers through their Instance() calls, so they are withdrawn
    // before anything is destroyed.
    ServiceReinitEnv::SetHooks({});
    QuoteTables::SetDefaultSessionSource({});
    QuoteTables::SetMarketReinitQueue({});

    // The calculator registry stays: the calculators it handed out live until the process ends.
    DataCenterRegistry::DestroyInstance();
    ReinitTaskMgr::DestroyInstance();
    DataAgentMgr::Destroy();
    ExtDataMgr::DestroyInstance();
    // The history cache lives with the library; its save thread ended at the stop. The series
    // it holds in memory are the unloaded component's: one loaded again reads its own.
    HisDataCache::Instance().StopSaveThread();
    HisDataCache::Instance().ForgetAll();
    CUserMarketMgr::Instance().Clear();
    BlockMgr::DestroyInstance();
    {
        // The table itself stays and is only emptied; its lock keeps out walks such as those of
        // the snapshots meanwhile.
        MarketTable& table = MarketTable::Instance();
        Guard guard(table.TableLock);
        table.ClearMarkets();
    }
    QuoteFieldNames::DestroyInstance();
    FuturesInfo::DestroyInstance();
    ServerVirtualStockMap::DestroyInstance();
    return true;
}

bool ThisComponent::Start()
{
    // The services come first, so that they can be found by name once messages start to arrive.
    RegisterServices();

    AddHPMsg(MsgQuoteUpdate);
    AddHPMsg(MsgRequestData);
    AddMsg(MsgRestoreSnapshots);
    AddMsg(Interface::MsgTimerFired);
    AddMsg(MsgDownloadStep);
    StartOpenTimer();

    if (const auto instructions = FindService<Interface::InstructSvcI>(InstructSvcName)) {
        // Kept as a member because Stop must hand back the same object that was registered.
        // Without the instruction service no provider is made, and Start still succeeds.
        m_provider = Handle<Interface::InstructProviderI>(new InstructProvider(ReinitTaskMgr::SharedInstance()));
        instructions->RegisterProvider(m_provider, {});
    }
    return true;
}

bool ThisComponent::Stop()
{
    DeleteOpenTimer();
    if (const auto instructions = FindService<Interface::InstructSvcI>(InstructSvcName); instructions && m_provider) {
        instructions->UnregisterProvider(m_provider, {});
        m_provider = {};
    }

    // Has to run while the table still holds its markets, which Uninitialize clears.
    SaveQuoteSnapshots();

    RemoveMsg(MsgDownloadStep);
    RemoveMsg(Interface::MsgTimerFired);
    RemoveMsg(MsgRestoreSnapshots);
    RemoveHPMsg(MsgRequestData);
    RemoveHPMsg(MsgQuoteUpdate);

    // Must come before UnregisterServices, after which neither service could be found by name.
    if (const auto base = FindService<BaseQuote::BaseQuoteDataSvc>(BaseName)) {
        if (const auto subscriptions = FindService<Interface::QuoteSubscribeSvcI>(SubscribeName))
            subscriptions->RemoveSubscriber(base->GetScriptSubscriber(), EmptyObject());
        base->SaveRecentViewBlock();
    }

    ReinitTaskMgr::Instance().Reset();
    // Each store writes what is still queued before its thread goes.
    ExtDataMgr::Instance().StopSaveThread();
    HisDataCache::Instance().StopSaveThread();

    UnregisterServices();
    return true;
}

void ThisComponent::RegisterServices()
{
    const auto registry = GetAPIMgr();
    if (!registry) return;

    // Outlives its own block because the subscription service below needs its script subscriber.
    const auto base = Make(m_makers.base);
    if (base) {
        // OnStart runs before RegisterAPI, here and for the services below, so a service found by
        // name has already been started.
        base->OnStart();
        registry->RegisterAPI(base);
    }
    if (const auto subscriptions = Make(m_makers.subscribe)) {
        subscriptions->OnStart();
        // The script subscriber is added before the subscription service is registered. With no
        // base service there is none to add, and the subscription service is registered all the
        // same.
        if (base) subscriptions->AddSubscriber(base->GetScriptSubscriber(), [] {
            Json::Value options(Json::objectValue);
            options[L"AutoUpdate"] = false;
            return options;
        }());
        registry->RegisterAPI(subscriptions);
    }
    for (const auto* maker : { &m_makers.advance, &m_makers.options }) {
        if (const auto service = Make(*maker)) {
            service->OnStart();
            registry->RegisterAPI(service);
        }
    }
}

// Each event starts signalled and is reset before its service goes, so that a waiter sees it
// signalled again only once the service's last reference is gone.
void ThisComponent::UnregisterServices()
{
    const auto registry = GetAPIMgr();
    if (!registry) return;
    // The handles stay open until the loop has let go of every service: a named event vanishes
    // with its last handle, and its reset state with it.
    std::vector<HANDLE> events;
    // The reverse of the order of registration, so the base service, whose script subscriber the
    // subscription service was given, goes last.
    for (const wchar_t* name : { OptionsName, AdvanceName, SubscribeName, BaseName }) {
        Handle<ServiceInterfaceI> service = FindService<ServiceInterfaceI>(name);
        if (!service) continue;
        if (HANDLE gone = CreateEventW(nullptr, TRUE, TRUE, name)) {
            // CreateEventW ignores the requested initial state when the event already exists; the
            // reset brings a new and an existing event to the same state.
            ResetEvent(gone);
            events.push_back(gone);
        }
        // Unregistering before OnStop keeps new callers from finding a service that is already
        // stopping.
        registry->UnregisterAPI(service);
        service->OnStop();
        service = {};
    }
    for (HANDLE gone : events) CloseHandle(gone);
}

void ThisComponent::StartOpenTimer()
{
    const auto timers = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (!timers) return;
    Json::Value options(Json::objectValue);
    options[L"DueTime"] = OpenTimerPeriodMs;
    options[L"Period"] = OpenTimerPeriodMs;
    // Held until the timer has been started: OnTimerTick takes the same lock to compare
    // identifiers, so even the first tick finds m_timerId stored.
    Guard guard(m_timerLock);
    m_timerId = timers->CreateTimer(options);
    timers->StartTimer(m_timerId);
}

void ThisComponent::DeleteOpenTimer()
{
    Json::Value id;
    {
        Guard guard(m_timerLock);
        if (m_timerId.isNull()) return;
        // Taking the identifier and clearing the member in one step under the lock means that of
        // two callers only one deletes the timer. A late tick that carries the old identifier no
        // longer matches the open timer.
        id = std::exchange(m_timerId, Json::Value());
    }
    if (const auto timers = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">()) timers->DeleteTimer(id);
}

Json::Value ThisComponent::OpenTimerId() const
{
    Guard guard(m_timerLock);
    return m_timerId;
}

void ThisComponent::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&) { HandleHPMsg(msgId, data); }

bool ThisComponent::HandleHPMsg(std::uint32_t msgId, const void* data)
{
    // The message id alone decides how data is read, so a sender must pass a QuotePush with 30001
    // and a DataKey with 30002; a mismatch cannot be noticed here.
    if (!data) return false;
    if (msgId == MsgQuoteUpdate) {
        const auto& push = *static_cast<const QuotePush*>(data);
        if (push.Stock.MarketID < 0) return false;
        Json::Value flags(Json::objectValue);
        // With HasFlashFlag set, flags carries FlashFlag alone and the three IsNew values are left
        // out of it; without it, flags carries those three and no FlashFlag.
        if (push.HasFlashFlag) {
            flags[L"FlashFlag"] = push.FlashFlag;
        } else {
            flags[L"IsNewStatic"] = push.IsNewStatic;
            flags[L"IsNewTick"] = push.IsNewTick;
            flags[L"IsNewQuote"] = push.IsNewQuote;
        }
        DataAgentMgr::Instance()->OnQuote(push.Stock, flags, &push);
        return true;
    }
    if (msgId == MsgRequestData) {
        const auto& key = *static_cast<const DataKey*>(data);
        if (key.Stock.MarketID < 0) return false;
        return DataAgentMgr::Instance()->OnRequestData(key);
    }
    return false;
}

void ThisComponent::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // A message with any other id is ignored.
    if (msgId == MsgRestoreSnapshots) RestoreQuoteSnapshots();
    else if (msgId == Interface::MsgTimerFired) OnTimerTick(payload);
    else if (msgId == MsgDownloadStep) OnDownloadStep(payload);
}

void ThisComponent::OnTimerTick(const Json::Value& payload)
{
    const Json::Value timerId = payload.isObject() ? payload.get(L"TimerID", Json::Value()) : Json::Value();
    bool mine = false;
    {
        // Only the comparison is locked. OnTimer runs without m_timerLock, so slow work in the
        // agents does not hold up starting or deleting the timer.
        Guard guard(m_timerLock);
        mine = timerId == m_timerId;
    }
    if (mine) {
        DataAgentMgr::Instance()->OnTimer();
        return;
    }
    ReinitTaskMgr& tasks = ReinitTaskMgr::Instance();
    // Ticks of timers that belong to other components end here, since the manager does not claim
    // their identifiers.
    if (tasks.IsMyTimer(timerId)) tasks.RunNow();
}

void ThisComponent::OnDownloadStep(const Json::Value& payload)
{
    const Json::Value step = payload.isObject() ? payload.get(L"Step", Json::Value()) : Json::Value();
    // A payload without a text step does nothing, and neither does an unknown step; the comparison
    // below is exact, including case.
    if (!step.isString()) return;
    const std::wstring text = step.asString();
    if (text == L"DownloadFilesOK") ApplyDownloadedRates();
    else if (text == L"DownloadMkInfosOK") LoadMarketInfoFiles();
}

}  // namespace Veko::DataMgr
