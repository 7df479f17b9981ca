// The rebuild of the options data centre and its queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CentreFixture.h"

using namespace optest;

namespace {

using TextList = OptionsDataCenter::TextList;
using StockList = OptionsDataCenter::StockList;

// Takes a copy so that literals can be passed. Both sides of a comparison go through it where the
// order of the groups is not part of what is tested.
TextList Sorted(TextList texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace

// Follows the tables downwards, from kind to group, month, series and option, and then back from
// an option to its subject and series.
TEST_F(OptionsCentreTest, BuildFilesEveryKindIntoGroupsMonthsAndSeries)
{
    OptionsDataCenter& centre = Build();

    // The two 300ETF funds would share a group name, so each gets a prefix for its market: 510300
    // in SH is filed under 沪300ETF and 159919 in SZ under 深300ETF.
    EXPECT_EQ(centre.GetGroupsOfKind(111), (TextList { L"50ETF", L"沪300ETF", L"深300ETF" }));
    // A futures group is named by the part of the subject's name before its digits: 沪铜2405 gives
    // 沪铜.
    EXPECT_EQ(centre.GetGroupsOfKind(110), (TextList { L"沪铜" }));
    EXPECT_EQ(centre.GetGroupsOfKind(112), (TextList { L"IO" }));
    EXPECT_EQ(centre.GetGroupsOfKind(152), (TextList { L"MO" }));
    EXPECT_TRUE(centre.GetGroupsOfKind(150).empty());
    EXPECT_EQ(Sorted(centre.GetAllGroups()), Sorted({ L"50ETF", L"沪300ETF", L"深300ETF", L"沪铜", L"IO", L"MO" }));

    // The text of a month depends on the kind. Funds use the digits from the trade code, 2403 in
    // 510050C2403M02500; futures use the whole name of the subject; index options use their code
    // up to the first dash.
    EXPECT_EQ(centre.GetGroupMonths(L"50ETF"), (TextList { L"2403" }));
    EXPECT_EQ(centre.GetGroupMonths(L"沪铜"), (TextList { L"沪铜2405" }));
    EXPECT_EQ(centre.GetGroupMonths(L"IO"), (TextList { L"IO2403" }));
    EXPECT_TRUE(centre.GetGroupMonths(L"absent").empty());

    EXPECT_EQ(centre.GetSeriesOptionsOf(L"50ETF", L"2403"), (StockList { call50, put50 }));
    // A series key is the group and the month joined by a bar, so this form and the one with two
    // arguments reach the same list.
    EXPECT_EQ(centre.GetSeriesOptions(L"沪300ETF|2403"), (StockList { call300sh }));
    EXPECT_EQ(centre.GetSeriesOptions(L"深300ETF|2403"), (StockList { call300sz }));
    EXPECT_EQ(centre.GetSeriesOptions(L"沪铜|沪铜2405"), (StockList { copperCall, copperPut }));
    EXPECT_EQ(centre.GetSeriesOptionsOf(L"IO", L"IO2403"), (StockList { indexCall }));
    EXPECT_TRUE(centre.GetSeriesOptions(L"50ETF|2404").empty());

    // The subjects come ordered by market and then by code, so 000300 precedes 510050 although the
    // fixture adds it later.
    EXPECT_EQ(centre.GetSubjects(), (StockList { index300, etf50, etf300sh, etf300sz, copper }));
    // Options from markets 2300 and 2301, of kinds 112 and 152, meet under their one subject.
    EXPECT_EQ(centre.GetOptionsOfSubject(index300), (StockList { indexCall, indexPut }));
    EXPECT_EQ(centre.CopyOptionsOfSubject(copper), (OptionsDataCenter::StockSet { copperCall, copperPut }));
    EXPECT_EQ(centre.GetSubjectStock(call300sz), etf300sz);
    EXPECT_EQ(centre.FindSeriesSubjectOf(L"50ETF", L"2403"), etf50);
    EXPECT_EQ(centre.FindSeriesSubject(L"沪铜|沪铜2405"), copper);
    EXPECT_EQ(centre.GetSeriesKeyOfOption(copperPut), L"沪铜|沪铜2405");
    EXPECT_EQ(centre.GetSeriesKeyOfOption(indexPut), L"MO|MO2403");
}

// Compares whole records for each kind, so that a change in how one kind is read cannot pass
// unnoticed in another.
TEST_F(OptionsCentreTest, RecordsCarryTheFieldsOfTheirKind)
{
    OptionsDataCenter& centre = Build();
    struct Expected {
        const STKPTR* option;
        std::int16_t subjectMarket;
        std::int32_t kind;
        const wchar_t* underlying;
        const wchar_t* group;
        const wchar_t* series;
        std::int32_t callPut;
        std::int32_t strike;
        std::int32_t priceRate;
        std::int32_t style;
    };
    // The strikes show the scaling by the subject's rate: 70000 * 10 = 700000 for copper and 3800
    // * 100 = 380000 for the index. The group in a copper record is cu, from the code, while the
    // tables file the same option under 沪铜, from the name. No entry here gives a style, so these
    // are the defaults: 1 for futures options and 0 for the others.
    const Expected cases[] = {
        { &call50, 1000, 111, L"510050", L"50ETF", L"510050-2403-C", -1, 2500, 1000, 0 },
        { &put50, 1000, 111, L"510050", L"50ETF", L"510050-2403-P", 1, 2500, 1000, 0 },
        { &call300sz, 1001, 111, L"159919", L"深300ETF", L"159919-2403-C", -1, 3800, 1000, 0 },
        { &copperCall, 2000, 110, L"cu2405", L"cu", L"cu2405-C", -1, 700000, 10, 1 },
        { &copperPut, 2000, 110, L"cu2405", L"cu", L"cu2405-P", 1, 700000, 10, 1 },
        { &indexCall, 1000, 112, L"IO2403", L"IO", L"IO2403-C", -1, 380000, 100, 0 },
        { &indexPut, 1000, 152, L"MO2403", L"MO", L"MO2403-P", 1, 500000, 100, 0 },
    };
    const VirDate expiry(2024, 3, 27);
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.option->VKCode);
        // Stops the test here if the record is missing, since the comparisons below would only
        // repeat that failure field by field.
        ASSERT_TRUE(centre.IsOption(*e.option));
        const OptionInfo info = centre.GetOptionInfo(*e.option);
        EXPECT_EQ(info.SubjectMarket(), e.subjectMarket);
        EXPECT_EQ(info.Kind(), e.kind);
        EXPECT_EQ(info.UnderlyingCode, e.underlying);
        EXPECT_EQ(info.GroupName, e.group);
        EXPECT_EQ(info.SeriesText, e.series);
        EXPECT_EQ(info.CallPut(), e.callPut);
        EXPECT_EQ(info.StrikeValue(), e.strike);
        EXPECT_EQ(info.PriceRate(), e.priceRate);
        EXPECT_EQ(info.ExerciseStyle(), e.style);
        // The entries have no member 3006, and the divisor is then 1.
        EXPECT_EQ(info.PriceDivisor(), 1);
        EXPECT_DOUBLE_EQ(info.BaseVolatility(), 0.25);
        EXPECT_EQ(info.ExpiryGiven(), 1);
        EXPECT_EQ(info.ExpiryDate(), expiry);
        // Style 0 is exercised on the expiry date, style 1 up to it.
        EXPECT_EQ(info.ExerciseStartDate(), e.style == 0 ? expiry : VirDate());
        EXPECT_EQ(info.ExerciseEndDate(), expiry);
        EXPECT_TRUE(info.Text.empty());
        // Building only files the base data; the computed measures are not part of it.
        EXPECT_FALSE(info.MeasuresComputed());
    }

    // An unknown option gives a default record instead of an error. Its call or put value of 0 is
    // neither the -1 of a call nor the 1 of a put, so callers can tell it from a real one.
    const OptionInfo none = centre.GetOptionInfo(STKPTR(1100, L"absent"));
    EXPECT_EQ(none.SubjectMarket(), -1);
    EXPECT_EQ(none.ExerciseStyle(), -1);
    EXPECT_EQ(none.CallPut(), 0);
    EXPECT_TRUE(none.UnderlyingCode.empty());
}

// The name and the trade code disagree on purpose, 2450 against 2500, so the recorded strike shows
// which of the two was read.
TEST_F(OptionsCentreTest, FundOptionStrikeComesFromTheNameWhenItEndsInALetter)
{
    const STKPTR named = Option(1100, L"10006101", L"50ETF购3月2450A", L"510050C2403M02500", Entry(L"510050.SH", 0, 2.45));
    // Without a letter at the end, the strike comes from the last digits of the trade code, 02500,
    // and the 2.45 of the entry is not used either.
    const STKPTR plain = Option(1100, L"10006102", L"50ETF购3月2450", L"510050C2403M02500", Entry(L"510050.SH", 0, 2.45));
    // The letter Z does not count as such an ending, so the trade code decides again.
    const STKPTR late = Option(1100, L"10006103", L"50ETF购3月2450Z", L"510050C2403M02500", Entry(L"510050.SH", 0, 2.45));
    // The name is also passed over when 月 is its very first character.
    const STKPTR first = Option(1100, L"10006104", L"月2450A", L"510050C2403M02500", Entry(L"510050.SH", 0, 2.45));
    // A subject with four decimals prices its strikes in ten-thousandths.
    const STKPTR fine = stage.Item(1000, L"510500", 1, L"500ETF", L"", 10000, 4);
    const STKPTR fineOption = Option(1100, L"10006105", L"500ETF购3月6000A", L"510500C2403M06000", Entry(L"510500.SH", 0, 6));
    OptionsDataCenter& centre = Build();
    EXPECT_EQ(centre.GetOptionInfo(named).StrikeValue(), 2450);
    EXPECT_EQ(centre.GetOptionInfo(plain).StrikeValue(), 2500);
    EXPECT_EQ(centre.GetOptionInfo(late).StrikeValue(), 2500);
    EXPECT_EQ(centre.GetOptionInfo(first).StrikeValue(), 2500);
    // The option takes its rate from the subject and not from its own item, which was added with
    // the default of 1000.
    EXPECT_EQ(centre.GetOptionInfo(fineOption).PriceRate(), 10000);
    EXPECT_EQ(centre.GetSubjectStock(fineOption), fine);
}

// Only a boolean false switches a kind off. A missing filter, a missing member or a value of
// another type, such as 0 or the text false, leaves the kind on.
TEST_F(OptionsCentreTest, TypeFiltersChooseTheKindsBuilt)
{
    struct Case {
        const char* name;
        Json::Value filter;
        bool futures;
        bool funds;
        bool indices;
    };
    // Makes a JSON object from the listed members; an empty list still gives an object, which is a
    // different case from an absent filter.
    const auto filter = [](std::initializer_list<std::pair<const wchar_t*, Json::Value>> members) {
        Json::Value value(Json::objectValue);
        for (const auto& [key, member] : members) value[key] = member;
        return value;
    };
    const Case cases[] = {
        { "absent", Json::Value(), true, true, true },
        { "empty", filter({}), true, true, true },
        { "not an object", Json::Value(false), true, true, true },
        { "no futures", filter({ { L"FutureOptions", false } }), false, true, true },
        { "no funds", filter({ { L"StockOptions", false } }), true, false, true },
        { "no indices", filter({ { L"StockIndexOptions", false } }), true, true, false },
        { "not booleans", filter({ { L"FutureOptions", 0 }, { L"StockOptions", L"false" } }), true, true, true },
        { "all off",
          filter({ { L"FutureOptions", false }, { L"StockOptions", false }, { L"StockIndexOptions", false } }), false,
          false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage keeps one centre for all the cases, so this also shows that the filter is read
        // anew at each build and that nothing remains from the case before.
        stage.SetTree(OptionsDataCenter::TypeFilterAddress, c.filter);
        OptionsDataCenter& centre = Build();
        EXPECT_EQ(centre.IsOption(copperCall), c.futures);
        EXPECT_EQ(centre.IsOption(call50), c.funds);
        // One switch covers the fund options of both exchanges, just as the index switch below
        // covers kinds 112 and 152.
        EXPECT_EQ(centre.IsOption(call300sz), c.funds);
        EXPECT_EQ(centre.IsOption(indexCall), c.indices);
        EXPECT_EQ(centre.IsOption(indexPut), c.indices);
        // A subject is known only through its options, so copper disappears along with them.
        EXPECT_EQ(centre.IsOptionSubject(copper), c.futures);
        EXPECT_EQ(centre.GetGroupsOfKind(110).empty(), !c.futures);
        EXPECT_EQ(centre.GetGroupsOfKind(112).empty(), !c.indices);
        if (!c.futures && !c.funds && !c.indices) {
            EXPECT_TRUE(centre.GetAllGroups().empty());
            EXPECT_TRUE(centre.GetSubjects().empty());
            EXPECT_TRUE(centre.GetGroupsOfKind(111).empty());
            // A missing subject is a key with a negative market, which is how callers recognise
            // it.
            EXPECT_TRUE(centre.GetSubjectStock(call50).MarketID < 0);
        }
    }
}

// Each case spoils one member of a good copper entry. The link to the subject and the option's
// record are checked separately, because some errors cost the option both and others only its
// record.
TEST_F(OptionsCentreTest, MalformedBaseDataSkipsTheOptionOnly)
{
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> change;
        bool hasSubject;
        bool hasRecord;
        // May be empty, in the cases where no record is expected and there is nothing to look at.
        std::function<void(const OptionInfo&)> check;
    };
    const auto set = [](const wchar_t* key, Json::Value value) {
        // The value is copied into the closure, but the key is kept as a pointer, so it has to be
        // a literal or something else that lives as long.
        return [key, value](Json::Value& entry) { entry[key] = value; };
    };
    // A bad subject in 3001 loses both link and record, while a bad 3007 or a strike that
    // overflows loses only the record. The strike is cut to a whole number before it is
    // multiplied: 214748364.7 becomes 214748364 and then 2147483640, which still fits, and 70000.9
    // gives 700000 and not 700009. Members of the wrong type fall back to a default where one
    // exists: 0 for strike and volatility, 1 for the divisor.
    const Case cases[] = {
        { "3007 is 2", set(L"3007", 2), true, false, nullptr },
        { "3007 is a text", set(L"3007", L"0"), true, false, nullptr },
        { "3007 absent", [](Json::Value& e) { e.removeMember(L"3007"); }, true, false, nullptr },
        { "3001 without a point", set(L"3001", L"cu2405SHFE"), false, false, nullptr },
        { "3001 with two points", set(L"3001", L"cu2405.SHFE.X"), false, false, nullptr },
        { "3001 without a code", set(L"3001", L".SHFE"), false, false, nullptr },
        { "3001 of an unknown market", set(L"3001", L"cu2405.NOPE"), false, false, nullptr },
        { "3001 of an unknown code", set(L"3001", L"zz9999.SHFE"), false, false, nullptr },
        { "3001 a number", set(L"3001", 5), false, false, nullptr },
        { "whole entry not an object", [](Json::Value& e) { e = Json::Value(5); }, false, false, nullptr },
        // 1e9 times the subject's PriceRate of 10 leaves 32 bits.
        { "strike beyond 32 bits", set(L"3004", 1e9), true, false, nullptr },
        { "strike below -32 bits", set(L"3004", -1e9), true, false, nullptr },
        { "strike just inside 32 bits", set(L"3004", 214748364.7), true, true,
          [](const OptionInfo& i) { EXPECT_EQ(i.StrikeValue(), 2147483640); } },
        { "strike as a text", set(L"3004", L"70000"), true, true,
          [](const OptionInfo& i) { EXPECT_EQ(i.StrikeValue(), 0); } },
        { "fractional strike", set(L"3004", 70000.9), true, true,
          [](const OptionInfo& i) { EXPECT_EQ(i.StrikeValue(), 700000); } },
        { "divisor given", set(L"3006", 5), true, true, [](const OptionInfo& i) { EXPECT_EQ(i.PriceDivisor(), 5); } },
        { "divisor not an integer", set(L"3006", 2.5), true, true,
          [](const OptionInfo& i) { EXPECT_EQ(i.PriceDivisor(), 1); } },
        { "volatility as a text", set(L"6", L"0.3"), true, true,
          [](const OptionInfo& i) { EXPECT_EQ(i.BaseVolatility(), 0.0); } },
        { "volatility as an integer", set(L"6", 1), true, true,
          [](const OptionInfo& i) { EXPECT_EQ(i.BaseVolatility(), 1.0); } },
        { "expiry as a text", set(L"3005", L"20240327"), true, true,
          [](const OptionInfo& i) {
              // The text is not accepted as a date, so the record says that no expiry was given
              // and holds the calendar's estimate instead.
              EXPECT_EQ(i.ExpiryGiven(), 0);
              EXPECT_EQ(i.ExpiryDate(), VirDate(2024, 4, 26));
          } },
        { "style 2", set(L"3003", 2), true, true,
          [](const OptionInfo& i) {
              // The style is kept as it was given, but a value other than 0 and 1 leaves both
              // exercise dates unset.
              EXPECT_EQ(i.ExerciseStyle(), 2);
              EXPECT_EQ(i.ExerciseStartDate(), VirDate());
              EXPECT_EQ(i.ExerciseEndDate(), VirDate());
          } },
        { "style 0", set(L"3003", 0), true, true,
          [](const OptionInfo& i) { EXPECT_EQ(i.ExerciseStartDate(), VirDate(2024, 3, 27)); } },
        { "marker not a text", set(L"3027", 7), true, true, [](const OptionInfo& i) { EXPECT_TRUE(i.MarkerText.empty()); } },
    };
    // Has to be set before Build, which asks for the estimate while it makes the records. The date
    // differs from the 27 March of the entries, so the two sources cannot be confused.
    stage.calendar->SetEstimatedExpiry(VirDate(2024, 4, 26));
    std::vector<STKPTR> options;
    int serial = 0;
    for (const Case& c : cases) {
        Json::Value entry = Entry(L"cu2405.SHFE", 0, 70000);
        c.change(entry);
        // The running number gives each case a code of its own, cu2405C71, cu2405C72 and so on, so
        // no entry replaces another. The keys are stored in the order of the cases and are matched
        // to them by index below.
        options.push_back(Option(2010, L"cu2405C7" + std::to_wstring(++serial), L"", L"", entry));
    }
    // An instrument without an entry of its own.
    const STKPTR bare = stage.Item(2010, L"cu2405C9", 1);
    OptionsDataCenter& centre = Build();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(centre.GetSubjectStock(options[i]) == copper, c.hasSubject);
        EXPECT_EQ(centre.IsOption(options[i]), c.hasRecord);
        // The record is looked at only if it exists; otherwise a failed expectation above would be
        // followed by misleading ones on a default record.
        if (c.check && centre.IsOption(options[i])) c.check(centre.GetOptionInfo(options[i]));
    }
    EXPECT_FALSE(centre.IsOption(bare));
    EXPECT_TRUE(centre.GetSubjectStock(bare).MarketID < 0);
    // The good options around the bad ones are all there.
    EXPECT_TRUE(centre.IsOption(copperCall));
    EXPECT_TRUE(centre.IsOption(call50));
}

// Here the subject is valid, but the option's own code cannot be split into its parts. Such an
// option stays linked to its subject and gets neither a record nor a series.
TEST_F(OptionsCentreTest, FundOptionsWithoutASplitKeepOnlyTheirSubject)
{
    // This trade code has no C or P after the six digits of the fund, and the next one is shorter
    // than those six digits.
    const STKPTR noSplit = Option(1100, L"10006201", L"50ETF购3月2500A", L"510050-2403", Entry(L"510050.SH", 0, 2.5));
    const STKPTR shortCode = Option(1100, L"10006202", L"50ETF购3月2500A", L"51005", Entry(L"510050.SH", 0, 2.5));
    // An index option code needs its dashes, and the next one lacks the letters in front of the
    // month.
    const STKPTR badIndex = Option(2300, L"IO2403C3800", L"", L"", Entry(L"000300.SH", 0, 3800));
    const STKPTR noVariety = Option(2300, L"2403-C-3800", L"", L"", Entry(L"000300.SH", 0, 3800));
    OptionsDataCenter& centre = Build();
    for (const STKPTR& option : { noSplit, shortCode, badIndex, noVariety }) {
        SCOPED_TRACE(option.VKCode);
        EXPECT_FALSE(centre.IsOption(option));
        EXPECT_TRUE(centre.GetSubjectStock(option).MarketID >= 0);
        EXPECT_TRUE(centre.GetSeriesKeyOfOption(option).empty());
    }
    // The letters before the first digit of an index option code name a group before the split.
    EXPECT_EQ(centre.GetGroupsOfKind(112), (TextList { L"", L"IO" }));
}

// The marker in one entry affects the whole subject: options with the marker in their code form a
// second series beside the plain one.
TEST_F(OptionsCentreTest, SeriesMarkerSplitsFuturesOptionsIntoTwoSeries)
{
    Json::Value marked = Entry(L"cu2405.SHFE", 0, 71000);
    marked[L"3027"] = L"W";
    const STKPTR markedCall = Option(2010, L"cu2405WC71000", L"", L"", marked);
    // Only the call's entry carries the marker. The put joins the marked series because its code
    // contains the W.
    const STKPTR markedPut = Option(2010, L"cu2405WP71000", L"", L"", Entry(L"cu2405.SHFE", 1, 71000));
    // The marker at the very start does not make an option marked, nor plain.
    const STKPTR leading = Option(2010, L"WCcu2405", L"", L"", Entry(L"cu2405.SHFE", 0, 71000));
    OptionsDataCenter& centre = Build();

    EXPECT_EQ(centre.GetOptionInfo(markedCall).MarkerText, L"W");
    // The marked month is the plain one with the marker added at its end.
    EXPECT_EQ(centre.GetGroupMonths(L"沪铜"), (TextList { L"沪铜2405", L"沪铜2405W" }));
    EXPECT_EQ(centre.GetSeriesOptions(L"沪铜|沪铜2405"), (StockList { copperCall, copperPut }));
    EXPECT_EQ(centre.GetSeriesOptions(L"沪铜|沪铜2405W"), (StockList { markedCall, markedPut }));
    EXPECT_TRUE(centre.GetSeriesKeyOfOption(leading).empty());
    // The five are the two options of the fixture, the marked pair, and the one with the leading
    // marker, which has a subject but no series.
    EXPECT_EQ(centre.GetOptionsOfSubject(copper).size(), 5u);
}

TEST_F(OptionsCentreTest, SubjectsOfOtherKindsAddNoGroups)
{
    // A futures subject without letters before its digits, and one in a group of another kind.
    stage.Group(2000, 2, 40);
    // The group name is taken from the letters before the digits of the name, and 2405 has none,
    // so this subject adds no group.
    stage.Item(2000, L"9999", 1, L"2405");
    stage.Item(2000, L"bond1", 2, L"国债");
    Option(2010, L"c9999C1", L"", L"", Entry(L"9999.SHFE", 0, 1));
    const STKPTR bondOption = Option(2010, L"bondC1", L"", L"", Entry(L"bond1.SHFE", 0, 1));
    OptionsDataCenter& centre = Build();
    EXPECT_EQ(centre.GetGroupsOfKind(110), (TextList { L"沪铜" }));
    // The kind of the subject's group affects only the filing into groups; the option itself still
    // gets its record.
    EXPECT_TRUE(centre.IsOption(bondOption));
    EXPECT_EQ(Sorted(centre.GetAllGroups()), Sorted({ L"50ETF", L"沪300ETF", L"深300ETF", L"沪铜", L"IO", L"MO" }));
}

// Takes away one thing at a time that a build needs. Each time the build must end quietly with
// empty tables.
TEST_F(OptionsCentreTest, MissingPiecesLeaveTheTablesEmpty)
{
    // Without the trading calendar nothing is built.
    stage.registry->UnregisterAPI(stage.calendar);
    EXPECT_TRUE(Build().GetSubjects().empty());
    // Put back at once, as the last build of this test needs it and the stage's destructor
    // unregisters it.
    stage.registry->RegisterAPI(stage.calendar);

    // Without a calculator neither.
    OptionsDataCenter lonely(stage.table, stage.extData, [] { return static_cast<const OptionsCalculator*>(nullptr); });
    lonely.BuildOptionTables();
    EXPECT_TRUE(lonely.GetSubjects().empty());

    // A market whose base data was never downloaded gives no options.
    {
        OptionsStage other;
        other.Market(2000, L"SHFE");
        other.Group(2000, 1, FuturesKind);
        other.Item(2000, L"cu2405", 1, L"沪铜2405");
        other.Market(2010, L"SHFEOP");
        other.Group(2010, 1, 110);
        // The option is listed but gets no BaseData call, so the store of this stage holds nothing
        // at all.
        other.Item(2010, L"cu2405C1", 1);
        other.Centre().BuildOptionTables();
        EXPECT_TRUE(other.Centre().GetSubjects().empty());
        EXPECT_TRUE(other.Centre().GetAllGroups().empty());
    }

    // The full stage builds.
    EXPECT_FALSE(Build().GetSubjects().empty());
}

TEST_F(OptionsCentreTest, QueriesOnAbsentKeysAnswerEmpty)
{
    OptionsDataCenter& centre = Build();
    const STKPTR absent(1100, L"absent");
    EXPECT_TRUE(centre.GetOptionsOfSubject(absent).empty());
    EXPECT_TRUE(centre.CopyOptionsOfSubject(absent).empty());
    EXPECT_EQ(centre.GetSubjectStock(absent), STKPTR());
    // Checked separately because keys compare equal by market and code, without their serials.
    EXPECT_EQ(centre.GetSubjectStock(absent).Serial, -1);
    EXPECT_EQ(centre.FindSeriesSubject(L"no|series"), STKPTR());
    // The group exists here and only the month does not, unlike the key before it.
    EXPECT_EQ(centre.FindSeriesSubjectOf(L"50ETF", L"2499"), STKPTR());
    EXPECT_TRUE(centre.GetSeriesKeyOfOption(absent).empty());
    EXPECT_FALSE(centre.IsOption(absent));
    // An option is not a subject itself, although both are instruments in the same table.
    EXPECT_FALSE(centre.IsOptionSubject(call50));
    EXPECT_TRUE(centre.IsOptionSubject(etf50));
    // Keys compare without regard to case.
    EXPECT_TRUE(centre.IsOption(STKPTR(2010, L"CU2405C70000")));
    EXPECT_TRUE(centre.GetGroupsOfKind(999).empty());
}

// Market 1100 has options but no subjects, so it answers false. The absent markets 999 and 2001
// lie right beside 1000 and 2000, which would expose a search that accepts the nearest market.
TEST_F(OptionsCentreTest, SubjectsByMarket)
{
    OptionsDataCenter& centre = Build();
    for (const auto& [marketId, has] : std::vector<std::pair<int, bool>> {
             { 1000, true }, { 1001, true }, { 2000, true }, { 1100, false }, { 999, false }, { 2001, false } }) {
        SCOPED_TRACE(marketId);
        EXPECT_EQ(centre.HasSubjectsInMarket(marketId), has);
    }
}

// Reinit does both jobs, rebuilding the tables and reading the rate, while Clear empties the
// tables only.
TEST_F(OptionsCentreTest, ReinitReplacesEveryTableAndClearKeepsTheRate)
{
    OptionsDataCenter& centre = Build();
    // Build does not read the rate, so the centre still has its initial one.
    EXPECT_DOUBLE_EQ(centre.GetRiskFreeRate(), OptionsDataCenter::InitialRiskFreeRate);
    // Written before Reinit, which finds the file under the scratch root without being given a
    // path.
    WriteBytes(m_root / "Cfg" / "forex.ini", "[FOREX]\r\nRISKFREE=2.5\r\n");

    // An option that went away between two rebuilds leaves no trace.
    DataKey key;
    key.Stock = copperPut;
    key.DataType = L"OptionBaseData";
    stage.extData.RemoveExtDataValue(key);
    centre.Reinit();
    // Only calls of Reinit are counted; the Build at the start of the test is not.
    EXPECT_EQ(centre.ReinitCount(), 1);
    EXPECT_DOUBLE_EQ(centre.GetRiskFreeRate(), 2.5);
    EXPECT_FALSE(centre.IsOption(copperPut));
    EXPECT_TRUE(centre.GetSubjectStock(copperPut).MarketID < 0);
    // The series itself stays, with the one option that still has an entry.
    EXPECT_EQ(centre.GetSeriesOptions(L"沪铜|沪铜2405"), (StockList { copperCall }));

    centre.Clear();
    EXPECT_DOUBLE_EQ(centre.GetRiskFreeRate(), 2.5);
    EXPECT_TRUE(centre.GetSubjects().empty());
    EXPECT_TRUE(centre.GetAllGroups().empty());
    EXPECT_TRUE(centre.GetGroupsOfKind(111).empty());
    EXPECT_FALSE(centre.IsOption(call50));
}

// The steps share one centre and depend on their order, because a value that is too long keeps the
// rate of the step before.
TEST_F(OptionsCentreTest, RiskFreeRateFromTheForexFile)
{
    // No build is needed, as the rate does not depend on the tables.
    OptionsDataCenter& centre = stage.Centre();
    const auto path = m_root / "Cfg" / "forex.ini";
    const std::wstring widePath = platform::Utf8ToWide(path.string());
    const auto rateLine = [](const std::string& value) { return "[FOREX]\r\nRISKFREE=" + value + "\r\n"; };
    struct Step {
        const char* name;
        std::string file;  // empty: no file
        double rate;
    };
    // The limit lies between 31 and 32 characters: 1.5 with 28 zeros has 31 and is read, while 4.0
    // with 29 zeros has 32 and leaves the rate at 1.5. A value that is too long keeps the old
    // rate, but a missing key, a missing file or a text that is no number sets it to 0.
    const Step steps[] = {
        { "a rate", rateLine("2.5"), 2.5 },
        { "40 characters keep the rate", rateLine(std::string(40, '7')), 2.5 },
        { "31 characters are read", rateLine("1.5" + std::string(28, '0')), 1.5 },
        { "32 characters keep the rate", rateLine("4.0" + std::string(29, '0')), 1.5 },
        { "no key gives 0", "[FOREX]\r\nOTHER=1\r\n", 0.0 },
        { "another rate", rateLine("2.25"), 2.25 },
        { "not a number gives 0", rateLine("abc"), 0.0 },
        { "back to a rate", rateLine("3"), 3.0 },
        { "no file gives 0", "", 0.0 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Removes the file of the step before, so that the step without a file really has none.
        // Removing a file that does not exist is not an error, which the first step relies on.
        std::filesystem::remove(path);
        if (!step.file.empty()) WriteBytes(path, step.file);
        centre.LoadRiskFreeRate(widePath);
        EXPECT_DOUBLE_EQ(centre.GetRiskFreeRate(), step.rate);
    }
}
