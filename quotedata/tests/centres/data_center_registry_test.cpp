/*
 * Checks when the registry makes, replaces and rebuilds its centres. Get makes a centre on first
 * use and leaves it uninitialised, Create replaces it likewise, Recreate replaces and rebuilds it,
 * and ReinitAll rebuilds what is stored. The tests hand the registry their own maker, so they can
 * count rebuilds, see which types are asked for, or make nothing at all. The generation counter is
 * shared by all registries and tells holders of an old handle that they must ask again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <vector>

#include "bonds/BondsDataCenter.h"
#include "centres/DataCenterRegistry.h"
#include "options/OptionsDataCenter.h"

using namespace Veko;

namespace {

// The bonds centre with its rebuilds counted; without quote tables a rebuild leaves no trace.
class CountingBonds : public BondsDataCenter {
public:
    void Reinit() override
    {
        BondsDataCenter::Reinit();
        ++reinits;
    }
    std::atomic<int> reinits { 0 };
};

// Swaps in the counting class for bonds alone, because the options centre counts its own rebuilds;
// other types go to the standard maker.
DataCenterRegistry::CentreHandle CountingCentre(int type)
{
    if (type == DataCenterRegistry::BondsType) return new CountingBonds();
    return DataCenterRegistry::MakeCentre(type);
}

// An empty handle or a centre of another class gives -1, so a comparison with 0 or 1 fails instead
// of passing by chance.
int ReinitsOf(const DataCenterRegistry::CentreHandle& centre)
{
    if (auto* bonds = dynamic_cast<CountingBonds*>(centre.get())) return bonds->reinits;
    if (auto* options = dynamic_cast<OptionsDataCenter*>(centre.get())) return options->ReinitCount();
    return -1;
}

// A centre whose rebuild asks the registry from another thread, as a rebuild that reads
// another centre would; that only finishes when the registry's lock is free.
class AskingCentre : public OptionsDataCenter {
public:
    explicit AskingCentre(DataCenterRegistry& registry) : m_registry(registry) {}
    void Reinit() override
    {
        OptionsDataCenter::Reinit();
        // Asks from a second thread because a lock that its owner may take again would let this
        // thread through even while held. Ten seconds bound the wait for an answer.
        auto asked = std::async(std::launch::async, [this] { return m_registry.Get(DataCenterRegistry::BondsType); });
        gotOther = asked.wait_for(std::chrono::seconds(10)) == std::future_status::ready && asked.get();
    }
    bool gotOther { false };

private:
    DataCenterRegistry& m_registry;
};

}  // namespace

TEST(DataCenterRegistryTest, GetMakesOneCentrePerTypeWithoutInitialising)
{
    DataCenterRegistry plain;
    EXPECT_NE(dynamic_cast<BondsDataCenter*>(plain.Get(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<OptionsDataCenter*>(plain.Get(2).get()), nullptr);

    DataCenterRegistry registry(CountingCentre);
    const auto bonds = registry.Get(1);
    const auto options = registry.Get(2);
    ASSERT_TRUE(bonds);
    ASSERT_TRUE(options);
    EXPECT_NE(dynamic_cast<BondsDataCenter*>(bonds.get()), nullptr);
    EXPECT_NE(dynamic_cast<OptionsDataCenter*>(options.get()), nullptr);
    EXPECT_EQ(registry.Get(1), bonds);
    EXPECT_EQ(registry.Get(2), options);
    EXPECT_EQ(ReinitsOf(bonds), 0);
    EXPECT_EQ(ReinitsOf(options), 0);
}

TEST(DataCenterRegistryTest, OtherTypesGiveNothingAndStoreNothing)
{
    // Notes each type the maker is asked for. Staying empty shows that the registry turns these
    // types away before calling the maker, not that the maker gave nothing.
    std::vector<int> made;
    DataCenterRegistry registry([&](int type) {
        made.push_back(type);
        return DataCenterRegistry::MakeCentre(type);
    });
    for (int type : { 0, 3, -1 }) {
        EXPECT_FALSE(registry.Get(type));
        EXPECT_FALSE(registry.Create(type));
        registry.Recreate(type);
    }
    registry.ReinitAll();
    EXPECT_TRUE(made.empty());
}

TEST(DataCenterRegistryTest, RecreateReplacesAndInitialisesWhileOldHandlesKeepTheOldCentre)
{
    DataCenterRegistry registry(CountingCentre);
    // Holding this handle keeps the old centre alive, so the new one cannot land on the same
    // address and the comparison below means something.
    const auto before = registry.Get(2);
    registry.Recreate(2);
    const auto after = registry.Get(2);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(ReinitsOf(after), 1);
    EXPECT_EQ(ReinitsOf(before), 0);

    // Create replaces without initialising.
    const auto created = registry.Create(2);
    EXPECT_EQ(registry.Get(2), created);
    EXPECT_EQ(ReinitsOf(created), 0);

    // A type never asked for is made by Recreate.
    registry.Recreate(1);
    EXPECT_EQ(ReinitsOf(registry.Get(1)), 1);
}

TEST(DataCenterRegistryTest, ReinitAllInitialisesEveryStoredCentreOnce)
{
    DataCenterRegistry empty(CountingCentre);
    // With nothing stored this makes nothing; a centre made by the later Get therefore still has
    // no rebuild counted.
    empty.ReinitAll();
    EXPECT_EQ(ReinitsOf(empty.Get(1)), 0);

    DataCenterRegistry registry(CountingCentre);
    const auto bonds = registry.Get(1);
    const auto options = registry.Get(2);
    registry.ReinitAll();
    EXPECT_EQ(ReinitsOf(bonds), 1);
    EXPECT_EQ(ReinitsOf(options), 1);
}

TEST(DataCenterRegistryTest, RebuildsRunOutsideTheRegistryLock)
{
    // The maker needs the registry it is being passed to, so it captures this pointer, which must
    // be set before the first centre is made.
    DataCenterRegistry* self = nullptr;
    DataCenterRegistry registry([&](int type) -> DataCenterRegistry::CentreHandle {
        if (type == DataCenterRegistry::OptionsType) return new AskingCentre(*self);
        return DataCenterRegistry::MakeCentre(type);
    });
    self = &registry;
    registry.Recreate(2);
    auto* centre = dynamic_cast<AskingCentre*>(registry.Get(2).get());
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(centre->gotOther);
    // Cleared so that the last check rests on the rebuild by ReinitAll and not on the one by
    // Recreate.
    centre->gotOther = false;
    registry.ReinitAll();
    EXPECT_TRUE(centre->gotOther);
}

TEST(DataCenterRegistryTest, InstanceLivesUntilDestroyed)
{
    DataCenterRegistry& first = DataCenterRegistry::Instance();
    EXPECT_EQ(&DataCenterRegistry::Instance(), &first);
    EXPECT_TRUE(first.Get(1));
    DataCenterRegistry::DestroyInstance();
    EXPECT_TRUE(DataCenterRegistry::Instance().Get(2));
    // Leaves no shared instance behind for the tests that follow.
    DataCenterRegistry::DestroyInstance();
}

TEST(DataCenterRegistryTest, TheGenerationMovesWhenACentreIsStoredReplacedOrTheInstanceGoes)
{
    DataCenterRegistry registry(CountingCentre);
    // The steps run in this order on one registry and build on each other: the second Get moves
    // nothing because the first has stored the centre. What counts is whether the number changes,
    // not by how much.
    const struct {
        const char* step;
        std::function<void()> run;
        bool moves;
    } steps[] = {
        { "first Get makes", [&] { registry.Get(DataCenterRegistry::BondsType); }, true },
        { "Get of a stored centre", [&] { registry.Get(DataCenterRegistry::BondsType); }, false },
        { "Get of another type", [&] { registry.Get(7); }, false },
        { "Create", [&] { registry.Create(DataCenterRegistry::OptionsType); }, true },
        { "Recreate", [&] { registry.Recreate(DataCenterRegistry::BondsType); }, true },
        { "ReinitAll", [&] { registry.ReinitAll(); }, false },
        { "DestroyInstance", [] { DataCenterRegistry::DestroyInstance(); }, true },
    };
    for (const auto& step : steps) {
        const std::uint64_t before = DataCenterRegistry::Generation();
        step.run();
        EXPECT_EQ(DataCenterRegistry::Generation() != before, step.moves) << step.step;
    }
}

// A centre that could not be made again is still gone: who kept the old one must ask anew.
TEST(DataCenterRegistryTest, RecreateThatMakesNothingStillMovesTheGeneration)
{
    bool canMake = true;
    // Reads canMake on each call, so the same registry can first store a centre and then fail to
    // make its successor. The last Get asks again and gets an empty handle.
    DataCenterRegistry registry([&](int type) { return canMake ? CountingCentre(type) : DataCenterRegistry::CentreHandle(); });
    ASSERT_TRUE(registry.Get(DataCenterRegistry::BondsType));
    canMake = false;
    const std::uint64_t before = DataCenterRegistry::Generation();
    registry.Recreate(DataCenterRegistry::BondsType);
    EXPECT_NE(DataCenterRegistry::Generation(), before);
    EXPECT_FALSE(registry.Get(DataCenterRegistry::BondsType));
}
