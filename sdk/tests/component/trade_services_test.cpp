// The trade side's interfaces keep the slots the add-ins were built against, and the trade
// request record holds its fields at the add-ins' byte offsets as UTF-16LE.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/component/LoginUIInterface.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/component/VStockMgrSvc2I.h"

namespace trade_services_test {

using Veko::Interface::ReadRecordText;
using Veko::Interface::VKTFunctionRecord;
using Veko::Interface::VKTRecordCallerOffset;
using Veko::Interface::VKTRecordCallerUnits;
using Veko::Interface::VKTRecordPanelOffset;
using Veko::Interface::VKTRecordPanelUnits;
using Veko::Interface::WriteRecordText;
using Veko::Interface::WriteTradeRequest;

std::vector<unsigned char> BytesOf(const VKTFunctionRecord& record)
{
    std::vector<unsigned char> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// Shifting instead of copying memory fixes the order as low byte first on any host: '-' is 0x002D
// and gives 2D 00.
std::vector<unsigned char> Utf16Le(const std::u16string& text)
{
    std::vector<unsigned char> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

TEST(TradeRequestRecord, FieldsAtTheirOffsetsAndZerosElsewhere)
{
    VKTFunctionRecord record;
    // With a fill other than zero, a byte the writer skips stays 0xAB and fails the comparison
    // below.
    std::memset(static_cast<void*>(&record), 0xAB, sizeof record);  // every byte outside the fields is cleared
    WriteTradeRequest(record, 0x01020304u, 1001, 100, 1534, 7);
    const auto bytes = BytesOf(record);
    std::vector<unsigned char> expected(sizeof record, 0);
    // Three integers of four bytes each, low byte first: 1001 is 0x3E9 and gives E9 03 00 00.
    const unsigned char head[] = { 0x04, 0x03, 0x02, 0x01, 0xE9, 0x03, 0, 0, 100, 0, 0, 0 };
    std::memcpy(expected.data(), head, sizeof head);
    const auto caller = Utf16Le(u"-1534-@");
    // The caller text starts at byte 272 and the panel text at 528, so 256 bytes, or 128 units,
    // lie between them. Literal offsets pin the layout even if the header's constants change.
    std::copy(caller.begin(), caller.end(), expected.begin() + 272);
    const auto panel = Utf16Le(u"id:7");
    std::copy(panel.begin(), panel.end(), expected.begin() + 528);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(ReadRecordText(record, VKTRecordCallerOffset, VKTRecordCallerUnits), L"-1534-@");
    EXPECT_EQ(ReadRecordText(record, VKTRecordPanelOffset, VKTRecordPanelUnits), L"id:7");
    EXPECT_EQ(Veko::Interface::GetFunctionName(record), L"");

    // The record is not cleared in between, so both texts must be replaced in full. The number
    // keeps its own sign after the leading dash: "-", "-827" and "-@" join to "--827-@".
    WriteTradeRequest(record, 0, 1003, 6, -827, -1);
    EXPECT_EQ(ReadRecordText(record, VKTRecordCallerOffset, VKTRecordCallerUnits), L"--827-@");
    EXPECT_EQ(ReadRecordText(record, VKTRecordPanelOffset, VKTRecordPanelUnits), L"id:-1");
}

TEST(TradeRequestRecord, NullOverlongAndMisplacedTexts)
{
    // Left unset, because WriteTradeRequest gives every byte a value, zeros included.
    VKTFunctionRecord record;
    WriteTradeRequest(record, 0, 1001, 100, 2206, 3);

    // Overlong: cut with its terminator, the panel field after it untouched.
    WriteRecordText(record, VKTRecordCallerOffset, VKTRecordCallerUnits, std::wstring(500, L'单').c_str());
    // The field has 128 units and the last one must stay zero, so 127 of the 500 characters
    // remain.
    EXPECT_EQ(ReadRecordText(record, VKTRecordCallerOffset, VKTRecordCallerUnits), std::wstring(127, L'单'));
    // The field's last unit takes bytes 526 and 527; without that zero a reader could run on into
    // the panel text.
    EXPECT_EQ(BytesOf(record)[VKTRecordPanelOffset - 1], 0);
    EXPECT_EQ(BytesOf(record)[VKTRecordPanelOffset - 2], 0);
    EXPECT_EQ(ReadRecordText(record, VKTRecordPanelOffset, VKTRecordPanelUnits), L"id:3");

    // A pair that would be split by the cut is left out whole.
    WriteRecordText(record, VKTRecordCallerOffset, VKTRecordCallerUnits,
                    (std::wstring(126, L'a') + L"\U0001F600").c_str());
    // The last character takes two UTF-16 units. After 126 letters only one unit is left before
    // the terminator, so the text ends at 126 and not at 127.
    EXPECT_EQ(ReadRecordText(record, VKTRecordCallerOffset, VKTRecordCallerUnits), std::wstring(126, L'a'));

    // Null clears the field.
    WriteRecordText(record, VKTRecordPanelOffset, VKTRecordPanelUnits, nullptr);
    EXPECT_EQ(ReadRecordText(record, VKTRecordPanelOffset, VKTRecordPanelUnits), L"");

    // A field reaching past the record, or over the integer fields, is refused.
    const auto before = BytesOf(record);
    // Each call breaks one bound: one unit too many at the record's end, ten units from byte 0
    // across the integers, and an offset equal to the record's size, where not even one unit fits.
    // A refused write changes no byte.
    WriteRecordText(record, VKTRecordPanelOffset, VKTRecordPanelUnits + 1, L"x");
    WriteRecordText(record, 0, 10, L"x");
    WriteRecordText(record, sizeof record, 1, L"x");
    EXPECT_EQ(BytesOf(record), before);
}

// Leaves PreTranslateMessage out, so a call to it runs the default in VKTI.
class TradeAddinOfTest : public Veko::Interface::VKTI {
public:
    std::wstring GetName() override { return L"VKTAddinFuture"; }
    std::wstring GetFullName() override { return L"Veko.Platform.Service.VKTAddinFuture.1"; }
    std::int32_t GetVersion() override { return 1; }
    std::map<std::wstring, std::wstring> GetProperties() override { return {}; }
    void OnStart() override {}
    void OnStop() override {}
    int InvokeFunction(VKTFunctionRecord*, const Json::Value&, Json::Value&, Json::Value&) override { return 0; }
};

TEST(TradeServices, AnAddinWithoutTheMessageSlotLetsMessagesThrough)
{
    TradeAddinOfTest addin;
    Veko::Interface::VKTI& service = addin;
    EXPECT_EQ(service.PreTranslateMessage(nullptr), 0);
}

#if defined(__x86_64__) || defined(__i386__)

// The slot of a virtual member, read from the pointer-to-member as the x86 Itanium ABI lays it out.
template <class Member>
std::ptrdiff_t TradeServicesSlotOf(Member member)
{
    // In this ABI a pointer to a member function is two words: the function part and the
    // adjustment of this. Only the first is read below.
    static_assert(sizeof(member) == 2 * sizeof(void*));
    std::uintptr_t raw = 0;
    std::memcpy(&raw, &member, sizeof raw);
    // For a virtual member the first word is 1 plus the byte offset in the vtable. With 8-byte
    // pointers slot 3 gives 25: 25 % 8 is 1, and (25 - 1) / 8 is 3.
    EXPECT_EQ(raw % sizeof(void*), 1u) << "not a virtual member";
    return static_cast<std::ptrdiff_t>((raw - 1) / sizeof(void*));
}

TEST(TradeServices, OperationsKeepTheirSlots)
{
    using Veko::Interface::LoginUIInterface;
    using Veko::Interface::VKTI;
    using Veko::Interface::VKTLoginToolI;
    // Slots are compared as distances within one interface, so it does not matter how many slots
    // come before its first operation.
    const auto login0 = TradeServicesSlotOf(&LoginUIInterface::ShowTradeLogin);
    EXPECT_EQ(TradeServicesSlotOf(&LoginUIInterface::IsTradeLoggedIn), login0 + 3);
    const auto tool0 = TradeServicesSlotOf(&VKTLoginToolI::Reserved0);
    EXPECT_EQ(TradeServicesSlotOf(&VKTLoginToolI::CheckLogin), tool0 + 1);
    EXPECT_EQ(TradeServicesSlotOf(&VKTLoginToolI::RequestLogin), tool0 + 4);
    EXPECT_EQ(TradeServicesSlotOf(&VKTI::PreTranslateMessage), TradeServicesSlotOf(&VKTI::InvokeFunction) + 1);
    using Veko::Interface::VStockMgrSvc2I;
    const auto spread0 = TradeServicesSlotOf(&VStockMgrSvc2I::CreateVStock);
    // Slots 2, 3 and 10 to 13 have no line here, yet a member added or removed among them shifts
    // IsVirtualContract or GetVStockInfo and fails the test.
    EXPECT_EQ(TradeServicesSlotOf(&VStockMgrSvc2I::DeleteVStock), spread0 + 1);
    EXPECT_EQ(TradeServicesSlotOf(&VStockMgrSvc2I::IsVirtualContract), spread0 + 4);
    EXPECT_EQ(TradeServicesSlotOf(&VStockMgrSvc2I::GetVStockList), spread0 + 5);
    EXPECT_EQ(TradeServicesSlotOf(&VStockMgrSvc2I::GetLegs), spread0 + 6);
    EXPECT_EQ(TradeServicesSlotOf(&VStockMgrSvc2I::QueryVStock), spread0 + 7);
    EXPECT_EQ(TradeServicesSlotOf(&VStockMgrSvc2I::GetVStockOptions), spread0 + 8);
    EXPECT_EQ(TradeServicesSlotOf(&VStockMgrSvc2I::RenameVStock), spread0 + 9);
    EXPECT_EQ(TradeServicesSlotOf(&VStockMgrSvc2I::GetVStockInfo), spread0 + 14);
}

#endif

}  // namespace trade_services_test
