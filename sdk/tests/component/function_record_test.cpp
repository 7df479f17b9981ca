// The function record keeps its name as UTF-16LE bytes at offset 144, whatever wchar_t is.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/component/VKTI.h"

namespace {

using Veko::Interface::GetFunctionName;
using Veko::Interface::SetFunctionName;
using Veko::Interface::VKTFunctionRecord;

TEST(FunctionRecord, NameSitsAtByte144AsLittleEndianUtf16)
{
    VKTFunctionRecord record;
    record.window = 0x01020304u;
    record.command = 1003;
    SetFunctionName(record, L"银期转账\U0001F600");
    unsigned char bytes[sizeof record];
    std::memcpy(bytes, &record, sizeof record);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[4], 0xEB);  // 1003 = 0x03EB
    EXPECT_EQ(bytes[5], 0x03);
    // 银 U+94F6, then the emoji as a surrogate pair, then the terminator.
    EXPECT_EQ(bytes[144], 0xF6);
    EXPECT_EQ(bytes[145], 0x94);
    EXPECT_EQ(bytes[152], 0x3D);
    EXPECT_EQ(bytes[153], 0xD8);
    EXPECT_EQ(bytes[156], 0);
    EXPECT_EQ(bytes[157], 0);
    EXPECT_EQ(GetFunctionName(record), L"银期转账\U0001F600");
}

TEST(FunctionRecord, LongNamesAreCutWithoutSplittingAPairAndUnterminatedOnesStopAtTheEnd)
{
    VKTFunctionRecord record;
    SetFunctionName(record, std::wstring(446, L'名') + L"\U0001F600");
    EXPECT_EQ(GetFunctionName(record), std::wstring(446, L'名')) << "the pair does not fit beside the terminator";

    for (char16_t& unit : record.name) unit = u'a';
    EXPECT_EQ(GetFunctionName(record), std::wstring(448, L'a'));
    SetFunctionName(record, L"");
    EXPECT_EQ(GetFunctionName(record), L"");
}

}  // namespace
