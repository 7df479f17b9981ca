// AlarmMgr ("Veko.Platform.Service.AlarmMgr"): the price-alarm switch, which turns every cloud
// alarm on or off, and the local alarm items (AlarmItemSet). The switch starts on at every run
// and is not saved; switching stops the running ("22") orders or starts the stopped ("23") ones
// through the alarm service, without waiting for the server.
//
// Adding an alarm only announces it (MsgAlarmAdded); the store is written by whoever keeps
// those alarms.
//
// Threads: any thread. The switch is an atomic flag; the store's concurrency is its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/ServiceInterface.h"

namespace zrtools {

class AlarmItemSet;

// {"Id"}: a local alarm item resumed, paused; the record: an alarm announced.
inline constexpr std::uint32_t MsgAlarmResumed = 58007162;
inline constexpr std::uint32_t MsgAlarmPaused = 58007163;
inline constexpr std::uint32_t MsgAlarmAdded = 58007166;

class AlarmMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::AlarmMgrI {
public:
    AlarmMgr();
    ~AlarmMgr() override;

    bool IsAlarmOn() override;
    void SetAlarmSwitch(bool on) override;
    Json::Value GetAlarms(int unused) override;
    int ResumeAlarm(const Json::Value& alarm, int unused) override;
    void AddAlarm(const Json::Value& alarm, int unused) override;
    int DeleteAlarm(const Json::Value& alarm, int unused) override;
    int PauseAlarm(const Json::Value& alarm, int unused) override;
    Json::Value GetAlarm(const Json::Value& alarm, int unused) override;

protected:
    std::map<std::wstring, std::wstring> MakeProperties() override;

private:
    // Sets the item's running flag and announces it.
    int SetRunning(const Json::Value& alarm, bool running);

    std::unique_ptr<AlarmItemSet> m_items;
    std::atomic<bool> m_on { true };
};

// The slot's maker: a new service.
Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> MakeAlarmMgr();

}  // namespace zrtools
