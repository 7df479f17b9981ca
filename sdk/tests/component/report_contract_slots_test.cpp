// The report contract service keeps the slots its callers in other libraries were built against.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sdk/component/ReportContractSvcI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace report_contract_slots_test {

#if defined(__x86_64__) || defined(__i386__)

// The slot of a virtual member, read from the pointer-to-member as the x86 Itanium ABI lays it out.
template <class Member>
std::ptrdiff_t ReportContractSlotOf(Member member)
{
    static_assert(sizeof(member) == 2 * sizeof(void*));
    std::uintptr_t raw = 0;
    std::memcpy(&raw, &member, sizeof raw);
    EXPECT_EQ(raw % sizeof(void*), 1u) << "not a virtual member";
    return static_cast<std::ptrdiff_t>((raw - 1) / sizeof(void*));
}

TEST(ReportContractSlots, OperationsKeepTheirOrder)
{
    using I = Veko::Interface::ReportContractSvcI;
    const auto first = ReportContractSlotOf(&I::GetHiddenContracts);
    EXPECT_EQ(ReportContractSlotOf(&I::GetHiddenMap), first + 1);
    EXPECT_EQ(ReportContractSlotOf(&I::GetHiddenList), first + 2);
    EXPECT_EQ(ReportContractSlotOf(&I::Load), first + 3);
    EXPECT_EQ(ReportContractSlotOf(&I::Save), first + 4);
    EXPECT_EQ(ReportContractSlotOf(&I::Hide), first + 5);
    EXPECT_EQ(ReportContractSlotOf(&I::Unhide), first + 6);
    EXPECT_EQ(ReportContractSlotOf(&I::FilterHidden), first + 7);
    EXPECT_EQ(ReportContractSlotOf(&I::SetHidden), first + 8);
    EXPECT_EQ(ReportContractSlotOf(&I::GetAll), first + 9);
}

#endif

}  // namespace report_contract_slots_test
