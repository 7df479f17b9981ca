// Stored parameter values: params.ini read per period code, clamped, and written whole.
#include "Catalogue.h"
#include "QRCalcTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qrcalc;
using qrcalctest::IndicatorFile;
using qrcalctest::ScratchFolder;

namespace params_test {

class StoredParams : public testing::Test {
protected:
    void SetUp() override
    {
        // The tests address these parameters by position: SHORT is 0, LONG is 1 and RATE is 2.
        ScratchFolder::Write(system, "T.vkf", IndicatorFile("T", "0", "1", "#param SHORT 12 2 200\n#param LONG 26 2 200\n#param RATE 0.5 0 1\n"));
        ScratchFolder::Write(system, "NOPARAM.vkf", IndicatorFile("NOPARAM", "0", "1"));
    }
    // Writes the file before Init, which reads it, and then fetches the table handle again, since
    // it comes from the record of the new load.
    void Load(const std::string& ini)
    {
        ScratchFolder::Write(user, "params.ini", ini);
        catalogue.Init({ 30000, system, user, 0, 4 });
        table = catalogue.GetIndexInfo(L"T")->paramTable;
        ASSERT_NE(table, 0u);
    }
    tag_PARAMPERIOD Get(int param, int code) const { return catalogue.GetParamPeriod(table, param, code); }

    // Must stay above the two paths: members are initialised in the order of their declaration,
    // and both paths are made by this folder.
    ScratchFolder scratch;
    std::string system { scratch.Folder("Index") };
    std::string user { scratch.Folder("User") };
    Catalogue catalogue;
    std::uint32_t table { 0 };
};

TEST_F(StoredParams, APeriodsOwnValueWinsOverTheOneForAllPeriods)
{
    // The lower-case names show that sections and keys match without regard to case. SHORT has a
    // value for code 7 alone, so code 8 gets the default 12 with its mark; LONG has no suffix and
    // answers for all codes.
    Load("[t]\nSHORT.7=10\nlong=30\n");
    EXPECT_EQ(Get(0, 7).useDefault, 0);
    EXPECT_DOUBLE_EQ(Get(0, 7).value, 10);
    EXPECT_EQ(Get(0, 8).useDefault, 1);
    EXPECT_DOUBLE_EQ(Get(0, 8).value, 12);
    for (int code = 0; code < IndexPeriodCodes; ++code) {
        EXPECT_EQ(Get(1, code).useDefault, 0) << code;
        EXPECT_DOUBLE_EQ(Get(1, code).value, 30) << code;
    }
    EXPECT_EQ(Get(2, 7).useDefault, 1) << "absent";
}

TEST_F(StoredParams, TextsGiveTheDefaultAndNumbersAreClamped)
{
    // The first SHORT holds although it is no number: the result is the default 12, not the 99
    // from the repeated section. Clamped values still count as stored, so SHORT.3=1 reads as 2
    // with useDefault 0.
    Load("; comment\n[T]\nSHORT=abc\nSHORT.3=1\nLONG=1e9\nRATE= -2 \nSHORT.4=\n[T]\nSHORT=99\n");
    EXPECT_EQ(Get(0, 0).useDefault, 1);
    EXPECT_DOUBLE_EQ(Get(0, 0).value, 12);
    EXPECT_EQ(Get(0, 3).useDefault, 0);
    EXPECT_DOUBLE_EQ(Get(0, 3).value, 2) << "clamped to the minimum";
    EXPECT_DOUBLE_EQ(Get(1, 0).value, 200) << "clamped to the maximum";
    EXPECT_DOUBLE_EQ(Get(2, 0).value, 0);
    EXPECT_EQ(Get(0, 4).useDefault, 1) << "an empty value";
}

TEST_F(StoredParams, BadHandlesAndIndicesAnswerTheDefaultMark)
{
    Load("");
    EXPECT_EQ(catalogue.GetIndexInfo(L"NOPARAM")->paramTable, 0u);
    // Handle 0, an unknown handle, and positions just past the end and below the start.
    for (const auto& [handle, param, code] : { std::tuple<std::uint32_t, int, int> { 0, 0, 7 }, { 999, 0, 7 }, { table, 3, 7 },
                                               { table, -1, 7 } }) {
        const tag_PARAMPERIOD value = catalogue.GetParamPeriod(handle, param, code);
        EXPECT_EQ(value.useDefault, 1);
        // Without a valid table and position there is no default to report, so the value is 0. A
        // bad period code, checked below, still has its parameter's default, 12.
        EXPECT_DOUBLE_EQ(value.value, 0);
    }
    EXPECT_DOUBLE_EQ(Get(0, 99).value, 12) << "a period code outside the table reads the default";
}

TEST_F(StoredParams, ChangesAreWrittenWholeAndReadBack)
{
    Load("[OTHER]\nKEEP=1\n");
    // The callback edits the store, and UpdateParams then writes the file. Code -1 stands for all
    // periods and gives a key without a suffix.
    ASSERT_TRUE(catalogue.UpdateParams([](ParamStore& store) {
        store.Set(L"T", L"SHORT", 7, 15);
        store.Set(L"T", L"LONG", -1, 40);
    }));
    const std::string written = ScratchFolder::Read(user + "/params.ini");
    EXPECT_NE(written.find("[OTHER]\nKEEP=1\n"), std::string::npos) << "other sections stay";
    EXPECT_NE(written.find("SHORT.7=15"), std::string::npos);
    EXPECT_DOUBLE_EQ(Get(0, 7).value, 15);
    // A helper file used while writing must not remain in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(user))
        EXPECT_TRUE(entry.path().filename() == "params.ini") << "left behind: " << entry.path();

    // Until here the values could come from memory; after the reload they come from the file.
    catalogue.Reload();
    EXPECT_DOUBLE_EQ(Get(0, 7).value, 15);
    EXPECT_DOUBLE_EQ(Get(1, 2).value, 40);
}

TEST_F(StoredParams, AFileThatCouldNotBeReadIsNeverOverwritten)
{
    // The padding alone reaches the limit and the two lines before it add 13 bytes, so the file is
    // too large to be read.
    const std::string huge = "[T]\nSHORT=20\n" + std::string(ParamStore::MaxFileBytes, ';');
    Load(huge);
    EXPECT_EQ(Get(0, 7).useDefault, 1);
    // The store knows nothing of the unread content, so writing it out would lose the user's file.
    EXPECT_FALSE(catalogue.UpdateParams([](ParamStore& store) { store.Set(L"T", L"SHORT", 7, 15); }));
    EXPECT_EQ(ScratchFolder::Read(user + "/params.ini"), huge);
    EXPECT_EQ(Get(0, 7).useDefault, 1) << "the change is not kept either";
}

TEST(ParamStoreText, PeriodValuesAreKeysWithAPeriodCode)
{
    // A key counts as a period value if its suffix is a number, as in LONG.19, and it stands in
    // the section asked for. An empty suffix, letters or another section do not count.
    const struct {
        const char* text;
        bool holds;
    } cases[] = {
        { "[T]\nSHORT=1\n", false },
        { "[t]\nSHORT.7=1\n", true },
        { "[T]\nSHORT.=1\nLONG.x=2\nA.B=3\n", false },
        { "[OTHER]\nSHORT.7=1\n[T]\nSHORT=2\n", false },
        { "[T]\nSHORT=1\nLONG.19=2\n", true },
        { "", false },
    };
    for (const auto& c : cases) {
        ParamStore store;
        store.Parse(c.text);
        EXPECT_EQ(store.HoldsPeriodValues(L"T"), c.holds) << c.text;
    }
}

TEST(ParamStoreText, SerialisedStoresParseBackTheSame)
{
    ParamStore store;
    // One text with a byte order mark, CRLF line ends, a repeated key in another case, spaces
    // round the equals sign and a line without one. The first X is kept, the spaces go, and the
    // bare line becomes a key with an empty value.
    store.Parse("\xEF\xBB\xBF[A]\r\nX=1\r\nx=2\r\n[b]\nY.3 = 0.25\nno equals sign\n");
    EXPECT_EQ(store.Serialise(), "[A]\nX=1\n\n[b]\nY.3=0.25\nno equals sign=\n\n");
    ParamStore again;
    again.Parse(store.Serialise());
    EXPECT_EQ(again.Serialise(), store.Serialise());
    EXPECT_EQ(again.Find(L"B", L"y", 3).value_or(L"-"), L"0.25");
    EXPECT_FALSE(again.Find(L"B", L"y", 4).has_value());
}

}  // namespace params_test
