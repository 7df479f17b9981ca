// The server manager "Veko.Platform.Service.ServerManageSvc": the ServerManageSvcI operations
// over the process's server registry, the client INI files and the choice store, and a
// 5-second timer of the time service whose ticks run the speed-test schedule and take up the
// scores file again (another program may have rewritten it).
//
// Threads: OnStart and OnStop run on the thread that starts and stops the component; timer
// ticks arrive on the normal centre's delivery threads; every other operation runs on its
// caller's thread. The registry and the choice store lock themselves; m_timerLock guards the
// timer identifier.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "sdk/component/ServerManageSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/window/MsgReceiver.h"
#include "servermgr/ServerChoice.h"
#include "servermgr/ServerRegistry.h"
#include "servermgr/SpeedTest.h"

namespace Veko::Platform {

// The edition whose server lists are shipped encrypted.
inline constexpr int EncryptedListsSoftwareID = 2090004;

class ServerManageSvc : public Interface::ServerManageSvcI,
                        public Kernel::ServiceInterface,
                        public Kernel::MsgReceiver {
public:
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.ServerManageSvc";

    // The process's registry and choice store (made when missing) and the real clock and tester.
    ServerManageSvc();
    ServerManageSvc(std::shared_ptr<ServerRegistry> registry, std::shared_ptr<ServerChoice> choice,
                    SpeedTestHooks hooks);
    ~ServerManageSvc() override;

    // Seeds the generator, loads the lists, listens for timer ticks and starts the timer.
    void OnStart() override;
    // Deletes the timer and stops listening.
    void OnStop() override;

    std::int32_t LoadServerLists() override;
    Json::Value GetServerList(std::int32_t svcType) override;
    std::int32_t GetServerGroup(const std::wstring& identity, Json::Value& out) override;
    std::int32_t LoadServerScores() override;
    std::int32_t SetServerScore(const std::wstring& identity, std::int32_t score) override;
    std::int32_t SaveServerScores() override;
    std::int32_t GetRTDataServer(const std::wstring& identity, Json::Value& out) override;
    std::int32_t GetNextRTDataServer(const std::wstring& identity, Json::Value& out) override;
    std::int32_t GetServers(Json::Value& out) override;
    std::int32_t ResetServerScores() override;
    std::int32_t GetCloudServer(const std::wstring& identity, Json::Value& out) override;
    bool RunSpeedTest() override;
    std::int32_t GetCurrentRTDataServer(Json::Value& out) override;
    std::int32_t ReportServerFailure(const std::wstring& identity, std::int32_t kind) override;
    std::int32_t SelectServer(const std::wstring& identity) override;
    Json::Value GetProxySettings() override;
    void SetProxySettings(const Json::Value& settings) override;
    void SetBackupServerCount(std::int32_t count) override;
    std::int32_t GetBackupServerCount() override;
    void DecreaseBackupServerCount(std::int32_t n) override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

private:
    // The chosen server as a quote server: 0 with out set, -1 for none, -2 for another kind.
    static std::int32_t AnswerQuoteServer(const CloudSvr* server, Json::Value& out);
    CloudSvr* PickServer(const ServerLists& lists, const CloudSvr* from);
    TravelCostWeights ReadWeights();

    const std::shared_ptr<ServerRegistry> m_registry;
    const std::shared_ptr<ServerChoice> m_choice;
    const SpeedTestHooks m_hooks;
    std::mutex m_timerLock;
    Json::Value m_timerId;
};

}  // namespace Veko::Platform
