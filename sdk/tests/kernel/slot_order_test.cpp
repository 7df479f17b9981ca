// The slot order of the kernel interfaces is shared by the host and every library, so it is
// checked here against the table of operations. The slot of a virtual member function is read
// from its pointer-to-member, as the x86 Itanium ABI lays it out (1 + byte offset in the vtable).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sdk/kernel/ComponentI.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "sdk/kernel/MsgCenterI.h"
#include "sdk/kernel/MsgHandlerI.h"
#include "sdk/kernel/MsgRecycleI.h"

#if defined(__x86_64__) || defined(__i386__)

namespace {

using namespace Veko::Interface;
using Veko::Utility::Handle;
using Veko::Utility::Shared;

template <class F>
std::ptrdiff_t SlotOf(F member)
{
    static_assert(sizeof(F) == 2 * sizeof(void*));
    std::uintptr_t raw = 0;
    std::memcpy(&raw, &member, sizeof raw);
    EXPECT_EQ(raw % sizeof(void*), 1u) << "not a virtual member";
    return static_cast<std::ptrdiff_t>((raw - 1) / sizeof(void*));
}

void ExpectConsecutive(const std::vector<std::ptrdiff_t>& slots)
{
    for (size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i], slots[i - 1] + 1) << "operation " << i;
}

}  // namespace

TEST(KernelInterfaces, ContainerSlotsFollowTheTable)
{
    using C = ContainerI;
    ExpectConsecutive({
        SlotOf(&C::Start),
        SlotOf(&C::Stop),
        SlotOf(&C::LoadComponentList),
        SlotOf(static_cast<std::int32_t (C::*)(std::wstring&&)>(&C::AddString)),
        SlotOf(static_cast<std::int32_t (C::*)(const std::wstring&)>(&C::AddString)),
        SlotOf(&C::RemoveString),
        SlotOf(&C::GetString),
        SlotOf(&C::GetServiceNameId),
        SlotOf(&C::TakeString),
        SlotOf(static_cast<std::int32_t (C::*)(std::wstring&&, Handle<Shared>)>(&C::RegisterService)),
        SlotOf(static_cast<std::int32_t (C::*)(const std::wstring&, Handle<Shared>)>(&C::RegisterService)),
        SlotOf(&C::UnregisterService),
        SlotOf(&C::GetService),
        SlotOf(&C::GetServiceName),
        SlotOf(&C::TakeService),
        SlotOf(&C::GetJPathValue),
        SlotOf(static_cast<bool (C::*)(const std::wstring&, Json::Value&&)>(&C::SetJPathValue)),
        SlotOf(static_cast<bool (C::*)(const std::wstring&, const Json::Value&)>(&C::SetJPathValue)),
        SlotOf(&C::IsRunning),
        SlotOf(&C::GetServiceAlias),
        SlotOf(&C::LoadComponent),
        SlotOf(&C::UnloadComponent),
        SlotOf(&C::GetComponentConfigs),
        SlotOf(&C::IsReady),
        SlotOf(&C::SetProgressWindow),
    });
    EXPECT_EQ(SlotOf(&C::Start), 0);
}

TEST(KernelInterfaces, ComponentHandlerAndRecyclerSlotsFollowTheTables)
{
    ExpectConsecutive({ SlotOf(&ComponentI::Initialize), SlotOf(&ComponentI::Uninitialize), SlotOf(&ComponentI::Start),
                        SlotOf(&ComponentI::Stop), SlotOf(&ComponentI::Hook) });
    EXPECT_EQ(SlotOf(&ComponentI::Initialize), 0);
    EXPECT_EQ(SlotOf(&MsgHandlerI::OnHPMsg), 0);
    EXPECT_EQ(SlotOf(&MsgHandlerI::OnVekoNotify), 1);
    EXPECT_EQ(SlotOf(&MsgRecycleI::Recycle), 0);
}

TEST(KernelInterfaces, CentreSlotsFollowTheTables)
{
    using N = MsgCenterI;
    ExpectConsecutive({
        SlotOf(&N::Start),
        SlotOf(&N::Stop),
        SlotOf(&N::Register),
        SlotOf(&N::Unregister),
        SlotOf(static_cast<void (N::*)(std::uint32_t, Json::Value&&, MsgHandlerI*)>(&N::Post)),
        SlotOf(static_cast<void (N::*)(std::uint32_t, const Json::Value&, MsgHandlerI*)>(&N::Post)),
        SlotOf(&N::Send),
    });
    EXPECT_EQ(SlotOf(&N::Start), 0);
    using H = HPMsgCenterI;
    ExpectConsecutive({ SlotOf(&H::Start), SlotOf(&H::Stop), SlotOf(&H::Register), SlotOf(&H::Unregister),
                        SlotOf(&H::PostAsync), SlotOf(&H::Send) });
    EXPECT_EQ(SlotOf(&H::Start), 0);
}

#endif
