// The records of the library's edge: tagged values, output records and the static calls.
#include "QRCalcTestFolder.h"
#include "qrcalc/CalcInterface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/codec.h"

using qrcalctest::IndicatorFile;
using qrcalctest::ScratchFolder;

namespace records_test {

// Makes a counted text whose first hold belongs to the caller, who gives it up with
// CalcParamRelease.
CalcParam Text(const char* text) { return CalcParam::MakeText(text, std::strlen(text)); }

TEST(CalcParamReadings, NumbersTextsAndEmptyValues)
{
    const CalcParam empty;
    const CalcParam three = CalcParam::MakeInt(3);
    // The two values near a whole number probe the tolerance: this one is 1e-9 away from 3 and
    // must equal it, and 5e-9 below must count as zero. A gap of 0.1 is still a difference.
    const CalcParam nearThree = CalcParam::MakeDouble(3.000000001);
    const CalcParam small = CalcParam::MakeDouble(5e-9);
    const CalcParam negative = CalcParam::MakeDouble(-2.7);
    const CalcParam word = CalcParam::MakeValue32(7);
    CalcParam text = Text("abc");
    CalcParam same = Text("abc");

    // Checked both ways round, because the operands have different types and the answer must not
    // depend on which comes first.
    EXPECT_TRUE(CalcParamEquals(three, nearThree));
    EXPECT_TRUE(CalcParamEquals(nearThree, three));
    EXPECT_FALSE(CalcParamEquals(three, empty));
    EXPECT_TRUE(CalcParamEquals(empty, CalcParam {}));
    EXPECT_FALSE(CalcParamEquals(text, three));
    // The two texts were made separately, so equality has to come from their characters, not from
    // a shared block.
    EXPECT_TRUE(CalcParamEquals(text, same));
    EXPECT_TRUE(CalcParamEquals(word, CalcParam::MakeValue32(7)));
    // The type counts here: a 32-bit value and an integer are unequal even though both were made
    // from 7. An integer and a double, by contrast, compare as numbers.
    EXPECT_FALSE(CalcParamEquals(word, CalcParam::MakeInt(7)));

    EXPECT_TRUE(CalcParamIsTrue(three));
    EXPECT_FALSE(CalcParamIsTrue(small));
    EXPECT_TRUE(CalcParamIsTrue(negative));
    // A text reads as the number 0, so it is not true, converts to 0 and does not differ from 0.
    EXPECT_FALSE(CalcParamIsTrue(text));
    EXPECT_DOUBLE_EQ(CalcParamToDouble(three), 3);
    EXPECT_DOUBLE_EQ(CalcParamToDouble(text), 0);
    // The conversion cuts towards zero, so -2.7 gives -2. CalcParamAsInt does not convert: it
    // answers -1 for a value that is not stored as an integer, which cannot be told apart from a
    // stored -1.
    EXPECT_EQ(CalcParamToInt(negative), -2);
    EXPECT_EQ(CalcParamAsInt(negative), -1);
    EXPECT_EQ(CalcParamAsInt(three), 3);
    EXPECT_FALSE(CalcParamIsPresent(empty));
    EXPECT_TRUE(CalcParamIsPresent(word));
    EXPECT_TRUE(CalcParamDiffers(three, 3.1));
    EXPECT_FALSE(CalcParamDiffers(nearThree, 3));
    EXPECT_FALSE(CalcParamDiffers(text, 0));
    EXPECT_STREQ(text.TextOrEmpty(), "abc");
    EXPECT_STREQ(three.TextOrEmpty(), "");
    CalcParamRelease(text);
    CalcParamRelease(same);
    // Releasing also resets the type, so the variable reads as an empty value afterwards.
    EXPECT_EQ(text.type, CalcParam::Empty);
}

TEST(CalcParamReadings, CopiesShareTheTextUntilTheLastHolderGoes)
{
    CalcParam original = Text("shared");
    CalcParam copy = CalcParam::MakeInt(1);
    // The target held an integer, which the copy replaces. Both values then point to the same text
    // block and its count goes from 1 to 2, with no characters copied.
    CalcParamCopy(copy, original);
    EXPECT_EQ(original.AsText(), copy.AsText());
    EXPECT_EQ(original.AsText()->refs.load(), 2);
    CalcParamCopy(copy, copy);  // a copy onto itself keeps its hold
    EXPECT_EQ(original.AsText()->refs.load(), 2);
    // Gives up one of two holds, so the block must live on for the copy.
    CalcParamRelease(original);
    EXPECT_STREQ(copy.TextOrEmpty(), "shared");
    EXPECT_EQ(copy.AsText()->refs.load(), 1);
    // Overwriting a value gives up the text it held. This was the last hold, so the block must not
    // be touched after this line.
    CalcParamCopy(copy, CalcParam::MakeDouble(1.5));
    EXPECT_EQ(copy.type, CalcParam::Double);
}

TEST(OutputRecords, CreatedWithTheirDefaultsAndFreedWithTheirTexts)
{
    _outputdata* outputs = CalcInterface::CreateOutObject();
    ASSERT_NE(outputs, nullptr);
    // A caller can rely on these values in each record before the first calculation, above all on
    // the zero count with a null array.
    for (int i = 0; i < CalcMaxOutputs; ++i) {
        EXPECT_EQ(outputs[i].kind, 0);
        EXPECT_EQ(outputs[i].colour, -1);
        EXPECT_EQ(outputs[i].width, 1);
        EXPECT_EQ(outputs[i].valign, 1);
        EXPECT_EQ(outputs[i].fontSize, 255);
        EXPECT_EQ(outputs[i].decimals, 255);
        EXPECT_EQ(outputs[i].count, 0u);
        EXPECT_EQ(outputs[i].values, nullptr);
    }
    // The test keeps its own hold, so the count can still be read after the records are gone.
    CalcParam kept = Text("kept");
    _outputdata& line = outputs[3];
    line.count = 2;
    // Both arrays are made with new[] and belong to the record from then on; DestroyOutObject
    // frees them, the test does not.
    line.values = new CalcParam[2];
    line.values[0] = CalcParam::MakeDouble(1);
    CalcParamCopy(line.values[1], kept);
    line.furtherLength = 4;
    line.further = new CalcParam[4];
    CalcParamCopy(line.further[3], kept);
    CalcParamCopy(line.attr1, kept);
    // The test's own hold plus the copies in values[1], further[3] and attr1 make 4. After the
    // records are destroyed it must be 1, which shows that all three places were released.
    EXPECT_EQ(kept.AsText()->refs.load(), 4);
    CalcInterface::DestroyOutObject(&outputs);
    EXPECT_EQ(outputs, nullptr);
    EXPECT_EQ(kept.AsText()->refs.load(), 1);
    CalcParamRelease(kept);
    // The pointer is null after the first call, so this covers a second release, and the next line
    // a null address.
    CalcInterface::DestroyOutObject(&outputs);
    CalcInterface::DestroyOutObject(nullptr);
}

// A feeder that answers every slot: it can only be made when these are all the abstract ones.
class EverySlotFeeder final : public CDataReadyBase {
public:
    // Each method is marked override, so a changed signature in the interface stops the build
    // instead of quietly adding a new method.
    int Reserved0(void*) override { return 0; }
    int GetMarketHours(void*, std::uint16_t, tag_MARKETHOURS*) override { return 1; }
    int Reserved2(void*, int) override { return 0; }
    int Reserved3(void*, int, int, int) override { return 0; }
    int Reserved4(void*, int, int) override { return -1; }
    // Many answers are the method's own position counted from 0: 5 here, 11 for GetRealtime, 28
    // for Query. A call that landed in a neighbouring slot would show by its number.
    int GetStockName(void*, std::uint16_t, const char*, char*) override { return 5; }
    int Reserved6(void*, int) override { return 0; }
    int Reserved7(void*, int, int, int) override { return 0; }
    int Reserved8(void*, int, int, int) override { return 0; }
    // Also writes through count, so the test can tell that the pointer arrived in the right place
    // of a long argument list.
    int GetHisData(void*, std::uint16_t, const char*, std::uint16_t, int, HisBar*, int* count, int, int, int) override
    {
        *count = 9;
        return 1;
    }
    int GetExtraRecords(void*, int, int, int, int, void*, int*, int, int) override { return 0; }
    int GetRealtime(void*, std::uint16_t, const char*, tag_REALTIME*) override { return 11; }
    int GetStockBaseData(void*, std::uint16_t, const char*, void*) override { return 12; }
    int GetWeightData(void*, std::uint16_t, const char*, void*, int*) override { return 13; }
    int GetMarketDateTime(void*, std::uint16_t, tag_MARKETDATETIME*) override { return 14; }
    int GetTradeStatus(void*, std::uint16_t) override { return 2; }
    int GetGroupInfo(void*, std::uint16_t, const char*, char*, int*) override { return 16; }
    int Reserved17(void*, int, int, int, int) override { return 0; }
    std::uint16_t GetTradingMinutes(void*, int) override { return 18; }
    std::uint16_t GetTradingMinuteNow(void*, std::uint16_t) override { return 19; }
    std::uint16_t GetTradingMinuteRaw(void*, std::uint16_t, int) override { return 20; }
    void AlignSeries(void*, const void*, int, std::uint16_t, int, void*, int, std::uint16_t, int, int) override {}
    int ToEngineMarket(void*, std::uint16_t) override { return 22; }
    std::uint16_t GetEngineMarketKind(void*, int) override { return 23; }
    int ResolveCode(void*, const char*, int*, char*, int*) override { return 24; }
    int IsOfProduct(void*, std::uint16_t, const char*, const char*) override { return 1; }
    int GetProductCategory(void*, std::uint16_t, const char*) override { return 26; }
    int GetBondRecord(void*, std::uint16_t, const char*, void*) override { return 27; }
    int Query(void*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
              std::intptr_t) override
    {
        return 28;
    }
};

TEST(FeederInterface, HoldsItsTwentyNineSlotsAndNothingElse)
{
    EverySlotFeeder feeder;
    // Calls go through the base class, as a caller that knows just the interface would make them.
    CDataReadyBase& base = feeder;
    int count = 0;
    EXPECT_EQ(base.GetHisData(&feeder, 1000, "600000", 7, 0, nullptr, &count, 0, 0, 0), 1);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(base.Query(&feeder, 100, 0, 0, 0, 0, 0, 0, 0), 28);
    // Nothing but the slots: one vtable pointer, no data.
    EXPECT_EQ(sizeof(CDataReadyBase), sizeof(void*));
}

TEST(StaticCalls, InitTakesAnsiFoldersWithEitherSeparator)
{
    ScratchFolder scratch;
    // Folder names outside ASCII make the code page conversion matter; plain names would pass even
    // if the bytes were taken for UTF-8.
    const std::string system = scratch.Folder("配置/Index");
    const std::string user = scratch.Folder("用户/Index");
    ScratchFolder::Write(system, "groups.txt", "主图\n");
    ScratchFolder::Write(system, "MA.vkf", IndicatorFile("MA", "0", "2", "#param N 5 1 100\n"));
    ScratchFolder::Write(user, "params.ini", "[MA]\nN.7=9\n");
    std::string ansiSystem = platform::WideToAnsi(platform::Utf8ToWide(system));
    // The system folder gets backslashes while the user folder below keeps its slashes, so one
    // Init call covers both separators.
    std::replace(ansiSystem.begin(), ansiSystem.end(), '/', '\\');
    const std::string ansiUser = platform::WideToAnsi(platform::Utf8ToWide(user));

    EXPECT_EQ(CalcInterface::Init(30000, ansiSystem.c_str(), ansiUser.c_str(), 0, 4), 1);
    EXPECT_EQ(CalcInterface::GetIndexCount(), 1);
    // The lower-case name finds MA, and number 1 must give the very same record. Numbers start at
    // 1, so 0 finds nothing.
    const tag_INDEXINFO* ma = CalcInterface::GetIndexInfo("ma");
    ASSERT_NE(ma, nullptr);
    EXPECT_EQ(ma, CalcInterface::GetIndexInfo(1));
    EXPECT_EQ(CalcInterface::GetIndexInfo(0), nullptr);
    EXPECT_EQ(CalcInterface::GetIndexInfo(static_cast<const char*>(nullptr)), nullptr);
    // Group names leave the library as GBK bytes, so they are converted before the comparison.
    EXPECT_EQ(platform::GbkToWide(CalcInterface::GetGroupName(1, 0)), L"主图");
    EXPECT_EQ(CalcInterface::GetGroupNum(1), 1);
    EXPECT_EQ(CalcInterface::GetGroupID(1, 0), 0);
    const tag_PARAMPERIOD n = CalcInterface::GetParamPeriod(ma->paramTable, 0, 7);
    EXPECT_EQ(n.useDefault, 0);
    EXPECT_DOUBLE_EQ(n.value, 9);

    // A copy of the record reads the same table.
    tag_INDEXINFO copy;
    // A byte copy is enough because paramTable is a plain handle that does not depend on the
    // record's address.
    std::memcpy(&copy, ma, sizeof copy);
    EXPECT_DOUBLE_EQ(CalcInterface::GetParamPeriod(copy.paramTable, 0, 7).value, 9);

    // The dialogs open nothing for numbers without an indicator (the dialogs' own tests play them).
    const int unknown = CalcInterface::GetIndexCount() + 1;
    EXPECT_EQ(CalcInterface::PopupEditDlg(unknown), 0);
    EXPECT_EQ(CalcInterface::PopupHelpDlg(0), 0);
    EXPECT_EQ(CalcInterface::PopupParamDlg(unknown, 7), 0);
    CalcInterface engine;
    // Without a feeder the engine refuses the input. The two calls after it name an existing
    // indicator but give no output records, and must answer 0 as well.
    EXPECT_EQ(engine.InputData(1000, "600000", 0, 7, nullptr, 0, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(engine.Calc(1, nullptr), 0);
    EXPECT_EQ(engine.UpdateCalc(1, nullptr), 0);

    // Null folders are accepted: Init reports success and leaves an empty catalogue, replacing the
    // earlier one.
    EXPECT_EQ(CalcInterface::Init(30000, nullptr, nullptr, 0, 4), 1);
    EXPECT_EQ(CalcInterface::GetIndexCount(), 0);
    // Callers may keep record pointers, so a later Init must not free or reuse the records it
    // replaces.
    EXPECT_EQ(ma->id, 1) << "records of the earlier load stay valid";
}

}  // namespace records_test
