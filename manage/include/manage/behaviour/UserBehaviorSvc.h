// UserBehaviorSvc: the user-behaviour service, "Veko.Platform.Service.UserBehavior". It holds
// nothing itself: every operation goes to the process's UserBehaviorRecorder, so the records
// outlive the service's registration.
//
// Threads: any thread calls any operation (the recorder serialises them).
#pragma once

#include <map>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/UserBehaviorSvcI.h"

namespace Veko::Service {

inline constexpr const wchar_t* UserBehaviorServiceName = L"Veko.Platform.Service.UserBehavior";

class UserBehaviorSvc : public Kernel::ServiceInterface, public Interface::UserBehaviorSvcI {
public:
    UserBehaviorSvc();

    void SetLimit(std::int32_t limit) override;
    void SetProperty(std::int32_t id, const std::wstring& text) override;
    void CountEvent(std::int32_t id) override;
    void RecordText(std::int32_t id, const std::wstring& text, bool allowDuplicates) override;
    void RecordValue(std::int32_t id, const std::wstring& text) override;
    void CountText(std::int32_t id, const std::wstring& text) override;
    void RecordFirstTime(std::int32_t id, const std::wstring& text, bool end) override;
    // Nothing: the records are in memory only, with nothing to flush.
    void OnAppExit() override;

    // {"Text": "用户行为管理"}.
    std::map<std::wstring, std::wstring> MakeProperties() override;
    // Makes the process's recorder, when there is none yet.
    void OnStop() override;
};

}  // namespace Veko::Service
