// ThisComponent: the data component "DataMgr". Initialize makes the process-wide stores and
// data centres and publishes the library's version; Start registers the four data services,
// the messages below, the open timer and the instruction provider; Stop writes the quote
// snapshots, drains the save threads and takes the services down behind their named events;
// Uninitialize destroys the stores.
//
//   30001  high-performance  QuotePush           passed to the data agents
//   30002  high-performance  DataKey             passed to the data agents
//   10000860  normal         (none read)         restores the quote snapshots
//   10000003  normal         {"TimerID"}         the open timer, else the re-initialisation timer
//   10000104  normal         {"Step"}            "DownloadFilesOK", "DownloadMkInfosOK"
//
// Threads: Initialize, Start, Stop and Uninitialize on the container's thread; the messages on
// the centres' workers, several at a time. m_timerLock guards the open timer's identifier.
#pragma once

#include <cstdint>
#include <functional>

#include "basequote/BaseQuoteDataSvc.h"
#include "sdk/component/Component.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::DataMgr {

inline constexpr std::uint32_t MsgRestoreSnapshots = 10000860;
inline constexpr std::uint32_t MsgDownloadStep = 10000104;
// The open timer's period: trend minutes advance once a second without quotes.
inline constexpr int OpenTimerPeriodMs = 1000;

// How the four services are made; tests put recorders in their place. An empty maker, or one
// that answers an empty handle, leaves its service out.
struct DataServiceMakers {
    std::function<Utility::Handle<BaseQuote::BaseQuoteDataSvc>()> base;
    std::function<Utility::Handle<Interface::QuoteSubscribeSvcI>()> subscribe;
    std::function<Utility::Handle<Interface::ServiceInterfaceI>()> advance;
    std::function<Utility::Handle<Interface::ServiceInterfaceI>()> options;
};

DataServiceMakers DefaultDataServiceMakers();

class ThisComponent : public Kernel::Component {
public:
    explicit ThisComponent(Utility::Handle<Interface::ContainerI> container);
    ThisComponent(Utility::Handle<Interface::ContainerI> container, DataServiceMakers makers);

    bool Initialize() override;
    bool Uninitialize() override;
    bool Start() override;
    bool Stop() override;

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // OnHPMsg's answer: false without a payload, for a negative MarketID and for other ids;
    // for 30002 the data agents' answer.
    bool HandleHPMsg(std::uint32_t msgId, const void* data);

    // The open timer's identifier; null while there is none.
    Json::Value OpenTimerId() const;

private:
    void RegisterServices();
    void UnregisterServices();
    void StartOpenTimer();
    void DeleteOpenTimer();
    void OnTimerTick(const Json::Value& payload);
    void OnDownloadStep(const Json::Value& payload);

    DataServiceMakers m_makers;
    Utility::Handle<Interface::InstructProviderI> m_provider;
    mutable Utility::RecMutex m_timerLock;
    Json::Value m_timerId;
};

}  // namespace Veko::DataMgr
