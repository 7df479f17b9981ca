// CommonInstructProvider: the instructions that belong to no particular window: a beep, outside
// programs and the calculator, changing and paging the active content window's instrument,
// zooming, refreshing and clearing quote data, a crash on request, the order-latency records
// and the time zone. Most hand their work to the active content window ("Function" commands
// through its Do2I) or to another component's instruction. It also answers the time-zone
// request, MsgTimeZoneRequest.
//
// Threads: Execute on the thread the instruction service runs it on (the user-interface
// thread: "ClearData" shows its question there); OnVekoNotify on the normal centre's workers.
// The provider keeps no state, so neither needs a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"
#include "sdk/window/MsgReceiver.h"

namespace zrmanage {

class CommonInstructProvider : public Veko::Kernel::MsgReceiver, public Veko::Interface::InstructProviderI {
public:
    // Registers for MsgTimeZoneRequest.
    CommonInstructProvider();
    ~CommonInstructProvider() override;

    // The fifteen records, a new vector on every call.
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams& options) override;
    // Does nothing.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    // Null for every instruction but a "ClearData" that was declined (the integer 0). "MakeCrash"
    // raises NullHandleException and lets it go.
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override;

    // MsgTimeZoneRequest: the stored zone (8 when none) in MsgTimeZoneChanged.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
};

}  // namespace zrmanage
