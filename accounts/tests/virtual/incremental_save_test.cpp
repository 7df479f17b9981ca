// Saves that copy and write only the records that changed: after any sequence of the local data's
// changes they leave the units and the whole save exactly as a save of everything would, and a
// reload gives the same books.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "storage_fixture.h"
#include "sdk/json/value_text.h"

namespace storagetest {
namespace {

using localdatatest::LocalAccount;
using localdatatest::OrderPush;
using localdatatest::TradePush;

// What a save left in the account's database: the seven units and the whole save.
struct SavedUnits {
    // One value for each entry of SectionNames, in that order, so that an index here names the
    // same section in both saves being compared.
    std::vector<Json::Value> units;
    std::wstring text;
    // Counts the saves of one store. ExpectSame leaves it out, because the store under test and
    // the reference store have saved a different number of times.
    double generation { 0 };
};

// Keeps a second store, the reference, beside the store under test. A test changes and saves its
// own store, then hands it to SaveOfEverything, which copies the containers into the reference and
// saves them in full; the two results of Read must agree.
class IncrementalSaveTest : public StorageTest {
protected:
    // Looks the units up in the database by name rather than in the store's containers, so it
    // shows what the last Save wrote and must be called after it.
    SavedUnits Read(LocalAccountStorage& storage)
    {
        SavedUnits saved;
        for (const wchar_t* name : LocalAccountStorage::SectionNames) saved.units.push_back(Unit(storage, name));
        const Json::Value whole = Unit(storage, LocalAccountStorage::WholeSaveName);
        saved.generation = whole[LocalAccountStorage::GenerationName].asDouble();
        // If the member is missing or is not a text, the text stays empty, and ExpectSame then
        // fails on its check for an empty text.
        if (whole[LocalAccountStorage::SectionsTextName].isString())
            saved.text = whole[LocalAccountStorage::SectionsTextName].asString();
        return saved;
    }
    // The store is given the owner and the lock as plain pointers, so both must outlive it.
    // Persistence has to be switched on here: a store without it ignores Save and Load, and there
    // would be nothing to compare.
    std::unique_ptr<LocalAccountStorage> StoreOf(accounttest::LocalDataOwner& owner)
    {
        auto storage = std::make_unique<LocalAccountStorage>();
        storage->SetOwner(&owner);
        storage->SetDataLock(&dataLock);
        storage->SetPersistent(true);
        return storage;
    }
    // The same containers in a store that was never saved: its save writes everything.
    SavedUnits SaveOfEverything(const LocalAccountStorage& from)
    {
        // PlanDetailIndex is not copied, since it has no unit of its own: a load builds it from
        // the detail-to-plan index. The reference store is reused from call to call, so RewriteAll
        // has to come before Save; otherwise the save could leave out what it takes for unchanged.
        reference->PreOrders = from.PreOrders;
        reference->Orders = from.Orders;
        reference->PositionDetails = from.PositionDetails.Read();
        reference->TradePlans = from.TradePlans.Read();
        reference->DetailPlanIndex = from.DetailPlanIndex.Read();
        reference->OrderWatchs = from.OrderWatchs.Read();
        reference->UserData = from.UserData;
        reference->RewriteAll();
        reference->Save();
        return Read(*reference);
    }
    // Compares the units as values, so the kind of a number counts as well as its amount. This is
    // stricter than ExpectSameTexts and suits units that were saved from memory and not yet read
    // back from a file.
    void ExpectSame(const SavedUnits& saved, const SavedUnits& whole)
    {
        for (std::size_t index = 0; index < saved.units.size(); ++index) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(LocalAccountStorage::SectionNames[index])));
            EXPECT_EQ(saved.units[index], whole.units[index]);
        }
        // Without this check two saves that both failed to write a text would compare equal.
        EXPECT_FALSE(saved.text.empty());
        EXPECT_EQ(platform::WideToUtf8(saved.text), platform::WideToUtf8(whole.text));
    }
    // Units read back from their files hold what a text holds: a number comes back in the least
    // kind that holds it (0.0 as 0), so only their texts can be compared.
    void ExpectSameTexts(const SavedUnits& read, const SavedUnits& whole)
    {
        // Both lists come from Read and so have the same length, which lets one index serve for
        // the two of them and for SectionNames.
        for (std::size_t index = 0; index < read.units.size(); ++index) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(LocalAccountStorage::SectionNames[index])));
            EXPECT_EQ(read.units[index].toFastString(), whole.units[index].toFastString());
        }
        EXPECT_EQ(platform::WideToUtf8(read.text), platform::WideToUtf8(whole.text));
    }

    // Declared before the store because the store's initializer uses it, and because members are
    // destroyed in reverse order, so the owner outlives the store. Databases are named after the
    // account ID, so this ID keeps the reference apart from the seeds' accounts, S1 to S16.
    Handle<accounttest::LocalDataOwner> referenceOwner { new accounttest::LocalDataOwner(VAccountID(L"V2")) };
    // Held by pointer so that the test can drop the store before the database restarts and build a
    // new one on the same owner.
    std::unique_ptr<LocalAccountStorage> reference { StoreOf(*referenceOwner) };
};

// Returns copies of the keys, so an operation may erase or move the entry it drew while still
// holding its key.
template <class Map>
std::vector<Json::Value> KeysOf(const Map& map)
{
    std::vector<Json::Value> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

// Every way the local data changes, with arguments drawn from what the store holds.
struct Operation {
    // Shown in the trace of a failed comparison, alone in the table phase and joined with the
    // round's other names in the random phase.
    const char* name;
    // Gets the stage as well as the store, because some entries change the account's trade date,
    // net mode or broker positions and leave the store alone.
    std::function<void(LocalAccountStorage&, accounttest::StorageStage&, std::mt19937&)> run;
};

// Builds the table of changes. The lambdas capture the account, the plans and the helpers by
// value, so the table does not depend on the arguments' lifetime. The order of the first twelve
// entries matters: the test fills its store by running just those, from AddPositionDetail to
// AddTrade.
std::vector<Operation> Operations(const Json::Value& ea, const std::vector<Json::Value>& plans)
{
    // Gives a number from 0 to below - 1, so below must be positive. Taking the remainder of the
    // generator's output avoids the standard distributions, whose results differ between libraries
    // for the same seed.
    const auto draw = [](std::mt19937& random, int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    // Draws from the fixed list and not from the store, so it can name a plan that the store does
    // not hold yet or has lost. The list must not be empty.
    const auto plan = [plans, draw](std::mt19937& random) { return plans[draw(random, static_cast<int>(plans.size()))]; };
    // The test for an empty list comes first, since draw cannot take a range of zero. Otherwise
    // one draw in eight gives the key "none", which exercises the calls on a missing record.
    const auto pick = [draw](std::mt19937& random, const std::vector<Json::Value>& keys) {
        // Now and then a key the store does not hold.
        if (keys.empty() || draw(random, 8) == 0) return Json::Value(L"none");
        return keys[draw(random, static_cast<int>(keys.size()))];
    };
    const auto detail = [pick](LocalAccountStorage& s, std::mt19937& random) { return pick(random, KeysOf(s.PositionDetails)); };
    const auto order = [pick, ea](LocalAccountStorage& s, std::mt19937& random) {
        return pick(random, KeysOf(s.Orders.Inner(ea)));
    };
    // Keys that the store holds here are request numbers, but a miss gives the text "none". That
    // is why the AcceptOrder entry checks isInt before it converts the key.
    const auto preOrder = [pick, ea](LocalAccountStorage& s, std::mt19937& random) {
        return pick(random, KeysOf(s.PreOrders.Inner(ea)));
    };
    // Draws 0, 1 or 2 and gives "1" for 0, so about one order in three carries the flag "1" and
    // the rest carry "0".
    const auto flag = [draw](std::mt19937& random) { return draw(random, 3) == 0 ? L"1" : L"0"; };
    using S = LocalAccountStorage;
    using Stage = accounttest::StorageStage;
    using R = std::mt19937;
    // Arguments come from small ranges so that numbers collide: order IDs run from O0 to O29 and
    // trade IDs from 0 to 49, so a long sequence reuses some. OpenCost is drawn as the real 1.5 or
    // the integer 3500 to send both kinds through a save. AddNetTrade takes draw(r, 5) - 2, which
    // is -2 to 2, so zero and both directions occur.
    return {
        { "AddPositionDetail", [=](S& s, Stage&, R& r) { s.AddPositionDetail(plan(r), ea, 1 + draw(r, 5), OpenOrder(2), Record({ { L"n", draw(r, 9) } })); } },
        { "SetPosition", [=](S& s, Stage&, R& r) { s.SetPosition(detail(s, r), Record({ { L"TradePlanID", plan(r) }, { L"Volume", draw(r, 9) }, { L"OpenCost", draw(r, 2) ? Json::Value(1.5) : Json::Value(3500) } })); } },
        { "MovePositionDetail", [=](S& s, Stage&, R& r) { s.MovePositionDetail(detail(s, r), plan(r)); } },
        { "DeletePositionDetail", [=](S& s, Stage&, R& r) { s.DeletePositionDetail(detail(s, r)); } },
        { "DeleteTradePlanDetails", [=](S& s, Stage&, R& r) { s.DeleteTradePlanDetails(plan(r)); } },
        { "SetTradePlan", [=](S& s, Stage&, R& r) { s.SetTradePlan(plan(r), Record({ { L"Name", std::to_wstring(draw(r, 99)) } })); } },
        { "erase a plan", [=](S& s, Stage&, R& r) { s.TradePlans.erase(plan(r)); } },
        { "AddPreOrder", [=](S& s, Stage&, R& r) { s.AddPreOrder(ea, draw(r, 40), OrderData(flag(r), 1 + draw(r, 4)), plan(r), detail(s, r), draw(r, 2) ? Json::Value(L"fk") : Json::Value()); } },
        { "AcceptOrder", [=](S& s, Stage&, R& r) { const Json::Value request = preOrder(s, r); if (request.isInt()) s.AcceptOrder(ea, request.asInt(), Json::Value(L"O" + std::to_wstring(draw(r, 30)))); } },
        { "RejectPreOrder", [=](S& s, Stage&, R& r) { s.RejectPreOrder(ea, preOrder(s, r)); } },
        { "UpdateOrder", [=](S& s, Stage&, R& r) { s.UpdateOrder(ea, order(s, r), OrderPush(draw(r, 5), flag(r), draw(r, 3) ? L"2" : L"1")); } },
        { "AddTrade", [=](S& s, Stage&, R& r) { s.AddTrade(ea, order(s, r), TradePush(std::to_wstring(draw(r, 50)).c_str(), 1 + draw(r, 2), L"3500.5")); } },
        { "FinishOrder", [=](S& s, Stage&, R& r) { s.FinishOrder(ea, order(s, r), draw(r, 2) ? L"3" : L"5"); } },
        { "ClearPreOrders", [=](S& s, Stage&, R&) { s.ClearPreOrders(ea); } },
        { "IncreaseVolume", [=](S& s, Stage&, R& r) { s.IncreaseVolume(detail(s, r), 1 + draw(r, 3)); } },
        { "ReduceVolume", [=](S& s, Stage&, R& r) { s.ReduceVolume(detail(s, r), 1 + draw(r, 3)); } },
        { "ReduceNetVolume", [=](S& s, Stage&, R& r) { s.ReduceNetVolume(detail(s, r), 1 + draw(r, 3)); } },
        { "ReducePlanVolume", [=](S& s, Stage&, R& r) { s.ReducePlanVolume(plan(r), LocalAccount::MakePositionKey(ea, OpenOrder(1)), 1 + draw(r, 3)); } },
        { "ReduceAccountVolume", [=](S& s, Stage&, R& r) { s.ReduceAccountVolume(ea, LocalAccount::MakePositionKey(ea, OpenOrder(1)), 1 + draw(r, 3)); } },
        { "BookWaitingCloses", [=](S& s, Stage&, R& r) { s.BookWaitingCloses(ea, Json::Value(draw(r, 40)), LocalAccount::MakePositionKey(ea, OpenOrder(1))); } },
        { "ReconcileWithBroker", [=](S& s, Stage&, R&) { s.ReconcileWithBroker(ea); } },
        { "AddOpenTrade", [=](S& s, Stage&, R& r) { s.AddOpenTrade(detail(s, r), 1 + draw(r, 3), 3500.25); } },
        { "AddNetTrade", [=](S& s, Stage&, R& r) { s.AddNetTrade(detail(s, r), draw(r, 5) - 2, 3501.0); } },
        { "FreezeVolume", [=](S& s, Stage&, R& r) { s.FreezeVolume(detail(s, r), L"VolumeFrozen", 1 + draw(r, 3)); } },
        { "UnfreezeVolume", [=](S& s, Stage&, R& r) { s.UnfreezeVolume(detail(s, r), L"VolumeFrozen", 1 + draw(r, 3)); } },
        { "PreEstablish", [=](S& s, Stage&, R& r) { s.PreEstablish(detail(s, r), Json::Value(L"fk")); } },
        { "Establish", [=](S& s, Stage&, R& r) { s.Establish(detail(s, r)); } },
        { "RemoveOrderWatch", [=](S& s, Stage&, R& r) { s.RemoveOrderWatch(ea, order(s, r), detail(s, r)); } },
        { "ForgetReusedOrder", [=](S& s, Stage&, R& r) { const Json::Value id = order(s, r); s.ForgetReusedOrder(ea, id, s.GetOrder(ea, id)); } },
        { "RetireOrders", [=](S& s, Stage& stage, R& r) { stage.account->tradeDate = draw(r, 3); s.RetireOrders(); } },
        { "broker positions", [=](S&, Stage& stage, R& r) { stage.account->positions = Json::Value(Json::arrayValue); if (draw(r, 2)) stage.account->positions.append(Record({ { L"48", L"IF2601" }, { L"63", L"IF2601" }, { L"112", L"0" }, { L"135", std::to_wstring(draw(r, 4)) } })); } },
        { "net positions", [=](S&, Stage& stage, R&) { stage.account->net = !stage.account->net; } },
        // The owner's handed-out references and bulk edits.
        { "a locked detail", [=](S& s, Stage&, R& r) { s.PositionDetails[detail(s, r)][L"Note"] = draw(r, 9); } },
        { "a locked plan", [=](S& s, Stage&, R& r) { s.TradePlans[plan(r)][L"Note"] = draw(r, 9); } },
        { "the options", [=](S& s, Stage&, R& r) { s.UserData[L"Option"] = draw(r, 9); } },
        { "an order's status", [=](S& s, Stage&, R& r) { if (Json::Value* found = s.Orders.Find(ea, order(s, r))) (*found)[L"OrderStatus"] = draw(r, 9); } },
        { "pre-orders in doubt", [=](S& s, Stage&, R&) { for (auto& [request, record] : s.PreOrders.EditInner(ea)) record[L"InDoubt"] = true; } },
        { "another account's empty pre-orders", [=](S& s, Stage&, R&) { s.PreOrders.Touch(accounttest::LocalDataStage::EntityID(L"EA2")); } },
        { "an empty watch set", [=](S& s, Stage&, R& r) { s.OrderWatchs[detail(s, r)]; } },
        // Keys of one text and two kinds write one member name: the later in order stands.
        { "plans of one name", [=](S& s, Stage&, R& r) {
             // The two keys are separate entries in the map but share one member of the saved
             // unit, so a change to one can alter what the unit must show for the other.
             const Json::Value key = draw(r, 2) ? Json::Value(7) : Json::Value(7u);
             // Erasing happens one time in three. When both keys are held and the later one goes,
             // the earlier record has to appear in the unit although it did not change itself; a
             // save that merely removed the member would lose it.
             if (draw(r, 3) == 0)
                 s.TradePlans.erase(key);
             else
                 s.TradePlans[key] = Record({ { L"Kind", key.isUInt() && !key.isInt() ? L"u" : L"i" }, { L"n", draw(r, 9) } });
         } },
    };
}

// Runs in two phases over the same table of changes: first each change on one store that carries
// on from entry to entry, then sixteen seeded sequences that end with a restart and a load. The
// data lock is held throughout, around the store's changes, saves and loads.
TEST_F(IncrementalSaveTest, EveryChangeFollowedByASaveWritesWhatASaveOfEverythingWrites)
{
    const std::vector<Json::Value> plans { plan, Veko::Account::NewTradePlanID(), Veko::Account::NewTradePlanID() };
    const std::vector<Operation> operations = Operations(ea, plans);
    std::lock_guard lock(dataLock);
    // A table first: each change alone, on a store holding some of everything.
    {
        auto storage = NewStorage();
        // A fixed seed keeps the drawn sequence the same from run to run, so a failure can be
        // repeated.
        std::mt19937 random(11);
        // Forty runs over twelve entries go round three times and then run the first four once
        // more, which leaves plans, details, pre-orders and orders for the later changes to work
        // on.
        for (int warm = 0; warm < 40; ++warm) operations[warm % 12].run(*storage, stage, random);
        // The first save has nothing to build on. Making it here means that the saves in the loop
        // below follow an earlier one and can write just the changes.
        storage->Save();
        for (const Operation& operation : operations) {
            SCOPED_TRACE(operation.name);
            // Three runs make it likely that at least one hits a held key, and they put several
            // changes of one kind into a single save. The odd count also matters for "net
            // positions": three flips leave the mode changed, while two would cancel out.
            for (int repeat = 0; repeat < 3; ++repeat) operation.run(*storage, stage, random);
            storage->Save();
            ExpectSame(Read(*storage), SaveOfEverything(*storage));
        }
    }
    // Then random sequences, each save after a few changes, and a reload at the end; each
    // sequence in a database of its own.
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        // The stage outlives the sequences, and the table phase or the seed before may have left
        // both values changed.
        stage.account->net = false;
        stage.account->tradeDate = 0;
        // The ID decides the database, so a seed starts without the units of another. The owner is
        // declared before the stores that point to it, and the store loaded after the restart uses
        // it again to find the same database.
        const Handle<accounttest::LocalDataOwner> seedOwner {
            new accounttest::LocalDataOwner(VAccountID((L"S" + std::to_wstring(seed)).c_str()))
        };
        auto storage = StoreOf(*seedOwner);
        std::mt19937 random(seed);
        double generation = 0;
        SavedUnits last;
        for (int round = 0; round < 40; ++round) {
            std::string done;
            // The number of steps, 1 to 4, is drawn once in the loop's first clause; drawing it in
            // the condition would change the limit at each step.
            for (int step = 0, steps = 1 + static_cast<int>(random() % 4); step < steps; ++step) {
                const Operation& operation = operations[random() % operations.size()];
                done += std::string(done.empty() ? "" : ", ") + operation.name;
                operation.run(*storage, stage, random);
            }
            SCOPED_TRACE(done);
            storage->Save();
            const SavedUnits saved = Read(*storage);
            // The first round has no earlier generation to compare with. After that a save adds
            // exactly one, also when the round's operations hit missing keys and changed nothing.
            if (round > 0) {
                EXPECT_EQ(saved.generation, generation + 1);
            }
            generation = saved.generation;
            // Kept beyond the loop: after the restart the files are compared with the full save of
            // the last round.
            last = SaveOfEverything(*storage);
            ExpectSame(saved, last);
        }
        // Plain auto makes copies here, which must be taken before the store is destroyed in the
        // lines that follow.
        const auto orders = storage->Orders.Data();
        const auto details = storage->PositionDetails.Read();
        storage.reset();
        // A store keeps the database it opened: both come again after the restart.
        reference.reset();
        stage.RestartDatabase();
        // The same owner leads to the same database, which still holds the last full save. The
        // store stays empty until its Load further down.
        reference = StoreOf(*referenceOwner);

        auto loaded = StoreOf(*seedOwner);
        loaded->Load();
        EXPECT_EQ(loaded->Orders.Data(), orders);
        // The details as they were, figures in their own kinds: a reader asking for a real cost
        // gets one, and the next save writes what it would have written before the restart.
        EXPECT_EQ(loaded->PositionDetails, details);
        // The files after the restart: the units as the save of everything left them, and the
        // same store as a load of that save (whose mends drop watches of vanished pre-orders).
        ExpectSameTexts(Read(*loaded), last);
        // Must follow the comparison of the files, because it writes the units anew. The units
        // then come from memory again, so the details can be compared as values, with the kinds of
        // their numbers.
        loaded->Save();
        const std::size_t detailsUnit = 2;
        // Stops the test if the sections are ever reordered, as the fixed index would then compare
        // some other unit.
        ASSERT_EQ(std::wstring(LocalAccountStorage::SectionNames[detailsUnit]), L"PositionDetails");
        EXPECT_EQ(Read(*loaded).units[detailsUnit], last.units[detailsUnit]);
        // Both stores have now gone through a load, so any mending done there applies to both.
        // This is why pre-orders and watches are compared with the reference and not with the
        // containers from before the restart.
        reference->Load();
        EXPECT_EQ(loaded->PreOrders.Data(), reference->PreOrders.Data());
        EXPECT_EQ(loaded->Orders.Data(), reference->Orders.Data());
        EXPECT_EQ(loaded->PositionDetails, reference->PositionDetails.Read());
        EXPECT_EQ(loaded->TradePlans, reference->TradePlans.Read());
        EXPECT_EQ(loaded->DetailPlanIndex, reference->DetailPlanIndex.Read());
        // SaveOfEverything does not copy this index, so the comparison means something only after
        // both stores have rebuilt it by loading.
        EXPECT_EQ(loaded->PlanDetailIndex, reference->PlanDetailIndex);
        EXPECT_EQ(loaded->OrderWatchs, reference->OrderWatchs.Read());
        EXPECT_EQ(loaded->UserData, reference->UserData);
    }
}

}  // namespace
}  // namespace storagetest
