// The two-level store: lookups that create nothing, Take and Touch that create the outer
// entry, GetAll over whole values, and ForEach in key order erasing what the operator refuses.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "virtual/localdata/CommonKVMgr.h"
#include "virtual/localdata/LocalAccount.h"

namespace commonkvmgr_test {

using KV = Veko::Account::CommonKVMgr<Json::Value, Json::Value>;
using Veko::Utility::Handle;

// Keeps a copy of each pair it is shown and gives one fixed answer, so the same class serves as
// the operator that keeps entries (0) and the one that has them erased (-1).
class Recorder : public KV::BaseDataOperator {
public:
    explicit Recorder(int answer) : answer(answer) {}
    int Operate(const Json::Value& key, const Json::Value& value) override
    {
        seen.emplace_back(key, value);
        return answer;
    }
    int answer;
    std::vector<std::pair<Json::Value, Json::Value>> seen;
};

TEST(CommonKVMgr, LookupsCreateNothingAndTakeAndTouchCreateTheOuterEntry)
{
    KV store;
    EXPECT_FALSE(store.Has(1, 2));
    EXPECT_TRUE(store.Get(1, 2).isNull());
    EXPECT_TRUE(store.Data().empty());

    EXPECT_TRUE(store.Set(L"a", 1, L"x"));
    EXPECT_TRUE(store.Set(L"a", 1, L"y"));
    EXPECT_EQ(store.Get(L"a", 1), Json::Value(L"y"));
    EXPECT_FALSE(store.Has(L"a", Json::Value(1u))) << "keys of another JSON kind are other keys";

    // Take on an unknown outer key answers null like Get, yet leaves an empty entry for b behind.
    EXPECT_TRUE(store.Take(L"b", 1).isNull());
    EXPECT_EQ(store.Data().count(L"b"), 1u);
    EXPECT_EQ(store.Take(L"a", 1), Json::Value(L"y"));
    EXPECT_FALSE(store.Has(L"a", 1));
    store.Touch(L"c");
    // Counts a, b and c: Take removed the only inner entry of a, but its outer entry stays.
    EXPECT_EQ(store.Data().size(), 3u);
}

TEST(CommonKVMgr, GetAllHoldsEachWholeValueOnce)
{
    KV store;
    store.Set(L"a", 1, L"same");
    store.Set(L"b", 2, L"same");
    store.Set(L"b", 3, 7);
    const auto all = store.GetAll();
    EXPECT_EQ(all, (std::set<Json::Value> { Json::Value(L"same"), Json::Value(7) }));
}

TEST(CommonKVMgr, ForEachVisitsInKeyOrderAndErasesWhatTheOperatorRefuses)
{
    KV store;
    store.Set(2, L"b", 22);
    store.Set(1, L"z", 13);
    store.Set(1, L"a", 11);
    // An outer entry without inner ones is never shown to the operator, but it counts among the
    // three outer keys 0, 1 and 2 checked below.
    store.Touch(0);

    Handle<Recorder> keep(new Recorder(0));
    store.ForEach(keep);
    // The operator is given the inner key, not the outer one. Outer order rules first: 1/a, 1/z,
    // then 2/b, although 22 was stored first.
    const std::vector<std::pair<Json::Value, Json::Value>> order { { L"a", 11 }, { L"z", 13 }, { L"b", 22 } };
    EXPECT_EQ(keep->seen, order);

    Handle<Recorder> eraseAll(new Recorder(-1));
    store.ForEach(eraseAll);
    // Erasing the entry just visited must not make the walk skip or repeat its neighbour.
    EXPECT_EQ(eraseAll->seen, order);
    EXPECT_TRUE(store.GetAll().empty());
    EXPECT_EQ(store.Data().size(), 3u) << "inner maps stay, empty";

    store.Set(1, L"a", 1);
    store.ForEach(Handle<KV::BaseDataOperator>());
    EXPECT_TRUE(store.Has(1, L"a"));
}

}  // namespace commonkvmgr_test
