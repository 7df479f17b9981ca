// UpdateMgrInstruct: starts the outside updater, UpdRunner of the program folder, on request
// ("CheckUpdate") and automatically on a timer of the time service, every "系统.更新.自动更新间隔"
// minutes while "系统.更新.自动更新" is on (both in the quote settings). Its instructions switch
// the automatic check on and off and set its interval; the changes take effect through
// MsgGlobalOptionChanged, which the component hands to ReloadOptions.
//
// Threads: the component's start on the container's thread, ArmCheckTimer also on a
// high-performance centre worker (the time service's registration), OnTimer and ReloadOptions on
// normal-centre workers, Execute on the instruction's thread. m_lock guards the timer id, the
// interval and the enabled flag; a timer is deleted, created and started under it, so the
// provider never holds two timers. The time service is called with it held (it calls nothing
// of the provider back); the option service never is.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "sdk/component/InstructProviderI.h"
#include "sdk/json/value.h"

namespace zrmanage {

inline constexpr const wchar_t* AutoUpdateKey = L"系统.更新.自动更新";
inline constexpr const wchar_t* AutoUpdateIntervalKey = L"系统.更新.自动更新间隔";

class UpdateMgrInstruct : public Veko::Interface::InstructProviderI {
public:
    // Reads the options; with automatic checking on, arms the timer.
    UpdateMgrInstruct();

    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams& options) override;
    // Does nothing.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    // Always null.
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override;

    // Replaces the held timer by a new running one of the interval; false without the time
    // service. An interval of 0 or below leaves the new timer stopped.
    bool ArmCheckTimer();
    // Deletes the held timer.
    void DisarmCheckTimer();
    // A tick of MsgTimerFired: the held timer's, while checking is on, starts the updater.
    void OnTimer(const Json::Value& timerId);
    // The option read afresh; true without the option service.
    bool IsAutoCheckEnabled() const;
    // MsgGlobalOptionChanged: a new interval re-arms the timer (while checking is on), checking
    // switched on arms it, switched off deletes it.
    void ReloadOptions();

    // UpdRunner of the program folder with the one argument (none when empty), not waited for;
    // a missing updater or a failed start is not reported.
    static void StartUpdater(const std::wstring& argument);

    // The held timer's id (null when none) and what the provider last read.
    Json::Value HeldTimerId() const;
    int Interval() const;
    bool Enabled() const;

private:
    bool ArmLocked();
    void DisarmLocked();

    mutable std::mutex m_lock;
    Json::Value m_timerId;
    int m_interval { 15 };
    bool m_enabled { false };
};

}  // namespace zrmanage
