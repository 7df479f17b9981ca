#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <typeinfo>
#include <vector>

#include "bonds/BondsCalculator.h"
#include "centres/CalculatorRegistry.h"
#include "options/OptionsCalculator.h"

using namespace Veko;

TEST(CalculatorRegistryTest, PlainTypeGivesOneDoNothingCalculator)
{
    CalculatorRegistry registry;
    CommonCalculator* const plain = registry.Get(CalculatorRegistry::PlainType);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(typeid(*plain), typeid(CommonCalculator));
    EXPECT_EQ(registry.Get(CalculatorRegistry::PlainType), plain);
    EXPECT_EQ(registry.Count(), 1u);
}

TEST(CalculatorRegistryTest, TypesWithoutCalculatorGiveNullAndKeepNothing)
{
    CalculatorRegistry registry;
    for (const int type : { 2, 4, -1, 1000 }) {
        EXPECT_EQ(registry.Get(type), nullptr) << type;
        EXPECT_EQ(registry.Count(), 0u) << type;
    }
}

TEST(CalculatorRegistryTest, FactoryRunsOnceAndAFailedMakeIsAskedAgain)
{
    std::vector<int> asked;
    bool refuse = true;
    CalculatorRegistry registry([&](int type) -> std::unique_ptr<CommonCalculator> {
        asked.push_back(type);
        if (refuse) return nullptr;
        return std::make_unique<CommonCalculator>();
    });
    EXPECT_EQ(registry.Get(7), nullptr);
    refuse = false;
    CommonCalculator* const made = registry.Get(7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(registry.Get(7), made);
    EXPECT_EQ(asked, (std::vector<int> { 7, 7 }));
}

TEST(CalculatorRegistryTest, InstanceIsOneRegistryForAllThreads)
{
    CalculatorRegistry& first = CalculatorRegistry::Instance();
    auto other = std::async(std::launch::async, [] { return &CalculatorRegistry::Instance(); });
    EXPECT_EQ(other.get(), &first);
    CommonCalculator* const plain = first.Get(CalculatorRegistry::PlainType);
    auto fromThread = std::async(std::launch::async,
                                 [] { return CalculatorRegistry::Instance().Get(CalculatorRegistry::PlainType); });
    EXPECT_EQ(fromThread.get(), plain);
}

TEST(CalculatorRegistryTest, OptionsAndBondsCalculatorsAreMadeOnceEach)
{
    CalculatorRegistry registry;
    CommonCalculator* const options = registry.Get(CalculatorRegistry::OptionsType);
    CommonCalculator* const bonds = registry.Get(CalculatorRegistry::BondsType);
    EXPECT_NE(dynamic_cast<OptionsCalculator*>(options), nullptr);
    EXPECT_NE(dynamic_cast<BondsCalculator*>(bonds), nullptr);
    EXPECT_EQ(registry.Get(CalculatorRegistry::BondsType), bonds);
    EXPECT_EQ(registry.Get(CalculatorRegistry::OptionsType), options);
    EXPECT_EQ(registry.Get(2), nullptr);
    EXPECT_EQ(registry.Count(), 2u);
}
