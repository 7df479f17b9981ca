// The user-behaviour service, "Veko.Platform.Service.UserBehavior": counts numbered events and
// collects texts, distinct values and durations per numeric id, in memory only. Callers on any
// thread; no operation fails the caller. The slot order is shared by every library: never
// reorder.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/ServiceInterface.h"

namespace Veko::Interface {

class UserBehaviorSvcI : public virtual ServiceInterfaceI {
public:
    // Most texts kept per id by RecordText.
    virtual void SetLimit(std::int32_t limit) = 0;
    // Replaces the id's property text.
    virtual void SetProperty(std::int32_t id, const std::wstring& text) = 0;
    virtual void CountEvent(std::int32_t id) = 0;
    virtual void RecordText(std::int32_t id, const std::wstring& text, bool allowDuplicates) = 0;
    // A set: a value already recorded for the id is not added again.
    virtual void RecordValue(std::int32_t id, const std::wstring& text) = 0;
    virtual void CountText(std::int32_t id, const std::wstring& text) = 0;
    // `end` false marks the start of the text's timing, true stores the seconds since then.
    virtual void RecordFirstTime(std::int32_t id, const std::wstring& text, bool end) = 0;
    // Called at a confirmed exit; nothing is kept to flush.
    virtual void OnAppExit() = 0;
};

}  // namespace Veko::Interface
