// The parameter set: its key order, its JSON form and the errors of items it cannot key.
#include <gtest/gtest.h>

#include "StrategyTestKit.h"
#include "manage/strategy/StgyParamSet.h"
#include "sdk/json/exceptions.h"

namespace strategytest {

namespace {

using Veko::Strategy::StgyParamSet;

// Checks a set of JSON parameters keyed by the text of their "Id". AddParam inserts or replaces
// under that key, ModifyParam also adds a missing one, GetItem reads the items in key order, and
// ToVekoVar and FromVekoVar turn the set into an array of items and back. Item() builds a
// parameter, and Keys() reads the order through GetItem and KeyOf so that tests can compare plain
// lists. An item whose key cannot be formed raises Json::LogicError before the set changes.
Json::Value Item(const Json::Value& id, const wchar_t* caption = L"")
{
    Json::Value item(Json::objectValue);
    item[L"Id"] = id;
    item[L"Caption"] = caption;
    return item;
}

std::vector<std::wstring> Keys(StgyParamSet& set)
{
    std::vector<std::wstring> keys;
    for (std::uint32_t i = 0; i < set.Size(); ++i) keys.push_back(StgyParamSet::KeyOf(set.GetItem(i)));
    return keys;
}

TEST(StrategyParamSet, OrdersKeysByTheirUtf16Units)
{
    struct Case {
        const char* what;
        std::vector<std::wstring> ids;
        std::vector<std::wstring> order;
    };
    // Each case adds its ids out of order, so a set that kept the order of insertion would fail.
    // U+1F600 is the pair D83D DE00 in UTF-16, and D83D is below E000, so it comes first;
    // comparing whole code points, as with a 32-bit wchar_t, would put it last. "10" precedes "9"
    // because '1' is below '9'.
    const std::vector<Case> cases {
        { "capitals first", { L"b", L"A", L"a" }, { L"A", L"a", L"b" } },
        { "texts, not numbers", { L"9", L"10" }, { L"10", L"9" } },
        { "beyond U+FFFF among the surrogates", { L"\U0000E000", L"\U0001F600" }, { L"\U0001F600", L"\U0000E000" } },
        { "a prefix first", { L"ab", L"a" }, { L"a", L"ab" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StgyParamSet set;
        for (const std::wstring& id : c.ids) set.AddParam(Item(id));
        EXPECT_EQ(Keys(set), c.order);
        Json::Value form = set.ToVekoVar();
        ASSERT_TRUE(form.isArray());
        ASSERT_EQ(form.size(), c.order.size());
        for (Json::ArrayIndex i = 0; i < form.size(); ++i) EXPECT_EQ(form[i][L"Id"].asString(), c.order[i]);
    }
}

TEST(StrategyParamSet, KeysItemsByTheTextOfTheirId)
{
    StgyParamSet set;
    set.AddParam(Item(5, L"five"));
    set.AddParam(Item(true, L"yes"));
    set.AddParam(Json::Value(Json::objectValue));
    set.AddParam(Json::Value());
    EXPECT_EQ(set.GetParam(L"5")[L"Caption"].asString(), L"five");
    EXPECT_EQ(set.GetParam(L"true")[L"Caption"].asString(), L"yes");
    EXPECT_TRUE(set.GetParam(L"").isNull()) << "the null item replaced the one without \"Id\" under the empty key";
    // Four items went in, but the last two share the empty key. The size also tells the stored
    // null from a missing item, since GetParam answers null for both.
    EXPECT_EQ(set.Size(), 3u);
    EXPECT_TRUE(set.GetItem(3).isNull());
    EXPECT_TRUE(set.GetParam(L"6").isNull());

    set.AddParam(Item(5, L"again"));
    EXPECT_EQ(set.Size(), 3u);
    EXPECT_EQ(set.GetParam(L"5")[L"Caption"].asString(), L"again");
    set.ModifyParam(Item(L"new", L"added"));
    EXPECT_EQ(set.GetParam(L"new")[L"Caption"].asString(), L"added");
    set.RemoveParam(L"new");
    set.RemoveParam(L"absent");
    EXPECT_EQ(set.Size(), 3u);
}

TEST(StrategyParamSet, ItsJsonFormRoundTripsAndAnythingButAnArrayEmptiesIt)
{
    StgyParamSet set;
    EXPECT_TRUE(set.ToVekoVar().isNull()) << "an empty set is null, not an empty array";
    set.AddParam(Parse(LR"({"Id": "阈值", "Caption": "阈值", "Value": 1.5, "Cr": 1})"));
    set.AddParam(Parse(LR"({"Id": "备注", "String": "x", "Extra": [1, 2]})"));
    const Json::Value form = set.ToVekoVar();

    StgyParamSet copy;
    copy.FromVekoVar(form);
    // Covers "Cr" and "Extra" too: items are stored whole, with the members that play no part in
    // the key.
    EXPECT_EQ(copy.ToVekoVar(), form);

    for (const Json::Value& other : { Json::Value(), Parse(L"{\"Id\": 1}"), Json::Value(5), Json::Value(L"x"),
                                      Json::Value(Json::arrayValue) }) {
        // Filled first, so that size 0 shows the old items being dropped. A lone object with an
        // "Id" is not taken as a form of one item.
        StgyParamSet replaced;
        replaced.FromVekoVar(form);
        replaced.FromVekoVar(other);
        EXPECT_EQ(replaced.Size(), 0u) << other.toFastString();
    }

    // Duplicate keys in a form: the later one wins.
    StgyParamSet duplicates;
    duplicates.FromVekoVar(Parse(LR"([{"Id": "a", "Value": 1}, {"Id": "a", "Value": 2}])"));
    EXPECT_EQ(duplicates.Size(), 1u);
    EXPECT_EQ(duplicates.GetParam(L"a")[L"Value"].asInt(), 2);
}

TEST(StrategyParamSet, ItemsItCannotKeyRaiseTheJsonErrorsAndLeaveTheSet)
{
    struct Case {
        const char* what;
        Json::Value item;
        std::string error;
    };
    // Looking up "Id" is allowed on an object or null, which is why a null item gets the empty key
    // while an array or a number raises. In the last two cases the lookup succeeds, and turning
    // the id it found into text fails.
    const std::vector<Case> cases {
        { "an array", Parse(L"[1]"), "in Json::Value::find(key, end, found): requires objectValue or nullValue" },
        { "a number", Json::Value(3), "in Json::Value::find(key, end, found): requires objectValue or nullValue" },
        { "an object id", Parse(LR"({"Id": {"a": 1}})"), "Type is not convertible to string" },
        { "an array id", Parse(LR"({"Id": [1]})"), "Type is not convertible to string" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StgyParamSet set;
        set.AddParam(Item(L"kept"));
        try {
            set.AddParam(c.item);
            ADD_FAILURE() << "no error";
        } catch (const Json::LogicError& error) {
            EXPECT_EQ(error.what(), c.error);
        }
        try {
            set.ModifyParam(c.item);
            ADD_FAILURE() << "no error";
        } catch (const Json::LogicError& error) {
            EXPECT_EQ(error.what(), c.error);
        }
        EXPECT_EQ(Keys(set), (std::vector<std::wstring> { L"kept" }));
    }

    // A form stops at its first bad element, keeping those before it.
    StgyParamSet set;
    // "a" is in before [2] raises, and "c" is never reached; a caller that catches the error holds
    // a partly filled set.
    EXPECT_THROW(set.FromVekoVar(Parse(LR"([{"Id": "a"}, [2], {"Id": "c"}])")), Json::LogicError);
    EXPECT_EQ(Keys(set), (std::vector<std::wstring> { L"a" }));
}

}  // namespace

}  // namespace strategytest
