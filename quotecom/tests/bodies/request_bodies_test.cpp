/*
 * Checks request texts character by character: numbered field=value pairs joined by bars, in the
 * field order each builder writes. Most tests call a builder with fixed arguments and compare the
 * whole text, so a moved field or an added space fails. They also fix what happens to text that
 * itself holds a bar: builders for a single item return no value, while list builders leave the
 * item out and carry on. The last test covers the two Base64 helpers.
 */
#include "quotecom/base64_text.h"
#include "quotecom/request_bodies.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

using namespace Veko::QuoteCom;

TEST(RequestBodies, LoginBodies)
{
    // 3000000000 is above the signed 32-bit maximum of 2147483647, so it would turn negative if
    // field 6 were printed as a signed int. The spaces around the last equals sign are part of the
    // expected text.
    EXPECT_EQ(BuildTokenLoginBody(3000000000u, -1, 1511), "1=1|6=3000000000|10=1511|11 = -1");
    // The fields do not follow the argument order: 7 lands in field 11, 300 in 9, 12 in 14 and
    // 1511 in 10, and field 14 is written before 13. Field 3 holds the digest in uppercase hex,
    // not the password.
    EXPECT_EQ(BuildPasswordLoginBody(L"u", L"abc", 7, 300, 12, L"", 1511),
              "1=0|2=u|3=900150983CD24FB0D6963F7D28E17F72|9=300|10=1511|11=7|14=12|13 =");
    EXPECT_EQ(BuildPasswordLoginBody(L"u", L"", 7, 300, 12, L"", 1511),
              "1=0|2=u|3=D41D8CD98F00B204E9800998ECF8427E|9=300|10=1511|11=7|14=12|13 =");
    // The digest is over the password's GBK bytes ("\xD6\xD0" for U+4E2D).
    EXPECT_EQ(BuildPasswordLoginBody(L"\u4E2D", L"\u4E2D", 7, 300, 12, L"", 1511)->substr(0, 11),
              "1=0|2=\xD6\xD0|3=");
    // If the conversion replaced the character with a question mark, both passwords would give the
    // same digest and this check would fail.
    EXPECT_NE(BuildPasswordLoginBody(L"u", L"\u4E2D", 7, 300, 12, L"", 1511),
              BuildPasswordLoginBody(L"u", L"?", 7, 300, 12, L"", 1511));
    // A "|" in the password is digested, so it is harmless; in the user name it is refused.
    EXPECT_TRUE(BuildPasswordLoginBody(L"u", L"a|b", 7, 300, 12, L"", 1511).has_value());
    // Written as it stands, this name would end field 2 after "u" and slip an extra field 9 into
    // the body.
    EXPECT_FALSE(BuildPasswordLoginBody(L"u|9=1", L"a", 7, 300, 12, L"", 1511).has_value());
}

TEST(RequestBodies, FixedBodies)
{
    // Builders marked with * return an optional, because they can refuse their text; the others
    // return the string directly. Zero dates and empty log texts drop their field without
    // renumbering the rest, so a log with no third argument goes from field 2 straight to 4. In
    // the last row U+4E2D becomes two GBK bytes, and the character GBK cannot hold becomes one
    // question mark.
    const std::pair<std::string, std::string> cases[] = {
        { BuildNameTablesBody(0, 0), "1=1|4=1" },
        { BuildNameTablesBody(20240102, 930), "1=1|2=20240102|3=930|4=1" },
        { BuildNameTableBody(2, false, 0, 0, 0), "1=15|4=2" },
        { BuildNameTableBody(2, true, 20240102, 930, 4000000000u), "1=15|2=20240102|3=930|4=2|8=4000000000|9=1" },
        { BuildNameTableStatusBody(), "1=23|2=0" },
        { *BuildWeightBody({ 2000, L"rb2405" }), "1=14|2=2000|3=rb2405" },
        { *BuildPriceVolumeBody({ 2000, L"rb2405" }), "1=24|2=2000|3=rb2405" },
        { BuildUnsubscribeAllBody(), "7=3" },
        { BuildMainFundBody(true), "1=20|2=0" },
        { BuildMainFundBody(false), "1=20|2=3" },
        { *BuildChangePasswordBody(L"u", L"old", L"new"), "1=0|2=u|3=old|4=new" },
        { BuildRemoteLogBody(5, L"text", L"", L""), "1=5|2=text" },
        { BuildRemoteLogBody(5, L"text", L"k", L"v1"), "1=5|2=text|3=k|4=v1" },
        { BuildRemoteLogBody(5, L"text", L"", L"v1"), "1=5|2=text|4=v1" },
        { *BuildFileListBody(L"news*.txt", -1), "1=news*.txt|7=-1" },
        { *BuildFileChunkBody(L"a.dat", 7, 65536), "1=a.dat|5=65536|6=32768|7=7" },
        { *BuildWeightBody({ 2000, L"\u4E2D\U0001F600" }), "1=14|2=2000|3=\xD6\xD0?" },
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(body, expected);
}

TEST(RequestBodies, SingleTextWithBarIsRefused)
{
    EXPECT_FALSE(BuildWeightBody({ 2000, L"rb|4=1" }).has_value());
    EXPECT_FALSE(BuildPriceVolumeBody({ 2000, L"a|b" }).has_value());
    EXPECT_FALSE(BuildChangePasswordBody(L"u", L"old", L"n|ew").has_value());
    EXPECT_FALSE(BuildFileListBody(L"a|7=1", 1).has_value());
    EXPECT_FALSE(BuildFileChunkBody(L"a|", 1, 0).has_value());
    EXPECT_FALSE(BuildFileResumeBody(L"a|", 1, L"/nonexistent", 0).has_value());
    // A refused code still reports template 11, so the template number alone does not tell that a
    // body exists. An unsupported type is the other way round: an empty body that is present, and
    // template 0.
    const HistoryBody h = BuildHistoryBody({ { 2000, L"rb|2" }, L"Trend", L"" }, HistoryParams {});
    EXPECT_FALSE(h.body.has_value());
    EXPECT_EQ(h.templateId, 11);
}

TEST(RequestBodies, FileResumeDescribesLocalCopy)
{
    // The process id keeps test processes running at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("veko_resume_" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << "12345";
    // Months count from 0 and years from 1900, so this is 5 March 2024, 09:07:03 local time. With
    // tm_isdst at -1, mktime works out daylight saving itself, and the expected 20240305 and
    // 090703 do not depend on the machine's time zone.
    std::tm t {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    t.tm_isdst = -1;
    const struct timespec times[2] = { { std::mktime(&t), 0 }, { std::mktime(&t), 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // The file is 5 bytes long and the last argument is 5 as well, so fields 2 and 5 show the same
    // number here.
    EXPECT_EQ(*BuildFileResumeBody(L"a.dat", 3, path.wstring(), 5), "1=a.dat|2=5|3=20240305|4=090703|5=5|6=32768|7=3");

    std::filesystem::remove(path);

    // Without a local copy the date and time fields stay in the body with nothing after the equals
    // sign, and the size is 0.
    EXPECT_EQ(*BuildFileResumeBody(L"a.dat", 3, path.wstring(), 0), "1=a.dat|2=0|3=|4=|5=0|6=32768|7=3");
}

TEST(RequestBodies, HistoryBodies)
{
    struct Case {
        const wchar_t* type;
        HistoryParams params;
        const char* body;
        int templateId;
    };
    // The type selects template 11, 12 or 13. Trend writes day 0 although a day is passed;
    // HisTrend writes that day, and an offset of 3 adds field 8 and turns field 5 to 1. A count of
    // -4 is sent as 0. For the KLine types of template 13, field 9 carries the count unless both a
    // begin and an end date are given, and the day type writes dates without times.
    const Case cases[] = {
        { L"Trend", {}, "1=11|2=2000|3=rb2405|4=0|5=0", 11 },
        { L"HisTrend", {}, "1=11|2=2000|3=rb2405|4=20240102|5=0", 11 },
        { L"HisTrend", { .offset = 3 }, "1=11|2=2000|3=rb2405|4=20240102|5=1|8=3", 11 },
        { L"KLine_5Second", {}, "1=12|2=2000|3=rb2405|4=-1|5=0|6=1", 12 },
        { L"Tick", { .startPos = 5, .count = -4 }, "1=12|2=2000|3=rb2405|4=5|5=0|6=0", 12 },
        { L"PartTick", { .count = 100, .direct = 1 }, "1=12|2=2000|3=rb2405|4=0|5=100|6=1", 12 },
        { L"KLine_Day", { .count = 50 }, "1=13|2=0|3=2000|4=rb2405|9=50", 13 },
        { L"KLine_Day", { .count = 50, .endDate = 20240105 }, "1=13|2=0|3=2000|4=rb2405|7=20240105|9=50", 13 },
        { L"KLine_Day", { .count = 50, .beginDate = 20240101 }, "1=13|2=0|3=2000|4=rb2405|5=20240101|9=50", 13 },
        { L"KLine_Day", { .count = 50, .beginDate = 20240101, .endDate = 20240105 },
          "1=13|2=0|3=2000|4=rb2405|5=20240101|7=20240105", 13 },
        { L"KLine_Min", { .count = 9 }, "1=13|2=1|3=2000|4=rb2405|9=9", 13 },
        { L"KLine_5Min", { .count = 9, .endDate = 20240105, .endTime = 1500 },
          "1=13|2=2|3=2000|4=rb2405|7=20240105|8=1500|9=9", 13 },
        { L"KLine_Hour", { .beginDate = 20240101, .endDate = 20240105, .beginTime = 900, .endTime = 1500 },
          "1=13|2=3|3=2000|4=rb2405|5=20240101|6=900|7=20240105|8=1500", 13 },
        { L"KLine_Hour", { .beginDate = 20240101 }, "1=13|2=3|3=2000|4=rb2405|5=20240101|6=0|9=0", 13 },
        { L"KLine_Week", {}, "", 0 },
        { L"FullTick", {}, "", 0 },
    };
    for (const Case& c : cases) {
        const HistoryBody h = BuildHistoryBody({ { 2000, L"rb2405" }, c.type, L"20240102" }, c.params);
        ASSERT_TRUE(h.body.has_value());
        EXPECT_EQ(*h.body, c.body) << *h.body;
        EXPECT_EQ(h.templateId, c.templateId) << c.body;
    }
}

TEST(RequestBodies, BaseDataListsOnlyHeldMembers)
{
    // The item with a bar in its code is dropped whole, so field 2 counts two items, not three.
    // The third item adds just the two members that were set, as 5=4 and 12=1.
    std::vector<BaseDataItem> items(3);
    items[0].marketId = 2000;
    items[0].vkCode = L"rb2405";
    items[1].vkCode = L"bad|code";
    items[2].groupId = 4;
    items[2].serialFlag = 1;
    EXPECT_EQ(BuildBaseDataBody(BaseDataKind::FuturesBaseData, items), "1=103|2=2|3=2000|4=rb2405|5=4|12=1");
    EXPECT_EQ(BuildBaseDataBody(BaseDataKind::StockBaseData, {}), "1=2|2=0");
}

TEST(RequestBodies, ListsSplitPast4000Units)
{
    // "|2=2000|3=" + 10-character code = 20 units per instrument.
    std::vector<QuoteInstrument> list;
    // Zero padding makes each code exactly 10 characters, from c000000000 to c000000201, which the
    // size sums below rely on.
    for (int i = 0; i < 202; ++i) {
        wchar_t code[16];
        std::swprintf(code, 16, L"c%09d", i);
        list.push_back({ 2000, code });
    }
    std::vector<QuoteInstrument> exact(list.begin(), list.begin() + 200);
    const auto one = BuildSubscribeBodies(exact);
    ASSERT_EQ(one.size(), 1u);  // exactly 4000 units: not past the limit
    EXPECT_EQ(one[0].substr(0, 18), "1=200|2=2000|3=c00");
    EXPECT_EQ(one[0].substr(one[0].size() - 4), "|7=1");

    const auto two = BuildUnsubscribeBodies(list);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].substr(0, 6), "1=201|");  // the instrument that passes the limit closes the body
    // Five characters for "1=201", 201 instruments of 20 and four for the closing "|7=2" make
    // 4029. The limit is measured on the instruments alone: 200 give 4000, which is not past it,
    // and the 201st brings 4020.
    EXPECT_EQ(two[0].size(), 5 + 201 * 20 + 4u);
    EXPECT_EQ(two[1], "1=1|2=2000|3=c000000201|7=2");

    // A character above U+FFFF counts two units: 4000 characters but 4001 units cut after 200.
    list[0].code = L"c00000000\U0001F600";
    const auto wide = BuildSubscribeBodies(list);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0].substr(0, 6), "1=200|");
    EXPECT_EQ(wide[1], "1=2|2=2000|3=c000000200|2=2000|3=c000000201|7=1");
}

TEST(RequestBodies, DynDataBodies)
{
    const std::vector<QuoteInstrument> list = { { 2000, L"rb2405" }, { -1, L"x" }, { 2100, L"m|2409" }, { 2100, L"m2409" } };
    // The negative market and the code with a bar are skipped, leaving two instruments. The ids
    // 30, 2, 30 are sent sorted and without the repeat, so field 6 counts 2.
    const auto bodies = BuildDynDataBodies(list, { 30, 2, 30 });
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], "1=10|2=2|3=2000|4=rb2405|3=2100|4=m2409|6=2|7=2|7=30");
    EXPECT_TRUE(BuildDynDataBodies({ { -1, L"a" }, { -5, L"b" } }, { 1 }).empty());
    EXPECT_TRUE(BuildSubscribeBodies({}).empty());
}

TEST(Base64Text, ProxyAuthorizationAndLoginValue)
{
    EXPECT_EQ(Veko::QuoteCom::Base64EncodeBytes("user:pass"), "dXNlcjpwYXNz");
    std::uint8_t value[24];
    // The largest value is 23 * 11 = 253, so no byte wraps. 24 bytes are eight groups of three,
    // which gives 32 characters and no padding.
    for (int i = 0; i < 24; ++i)
        value[i] = static_cast<std::uint8_t>(i * 11);
    const std::wstring text = Veko::QuoteCom::Base64EncodeValue24(value);
    EXPECT_EQ(text.size(), 32u);
    EXPECT_EQ(text.substr(0, 8), L"AAsWISw3");
}
