#include "centres/CalculatorRegistry.h"

#include <mutex>
#include <utility>

#include "bonds/BondsCalculator.h"
#include "options/OptionsCalculator.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

}  // namespace

CalculatorRegistry::CalculatorRegistry() : CalculatorRegistry(MakeCalculator) {}

CalculatorRegistry::CalculatorRegistry(Factory factory) : m_factory(std::move(factory)) {}

CalculatorRegistry& CalculatorRegistry::Instance()
{
    // Leaked on purpose: no static destructor may free a calculator another thread still uses.
    static CalculatorRegistry* const instance = new CalculatorRegistry();
    return *instance;
}

std::unique_ptr<CommonCalculator> CalculatorRegistry::MakeCalculator(int type)
{
    switch (type) {
    case PlainType:
        return std::make_unique<CommonCalculator>();
    case OptionsType:
        return std::make_unique<OptionsCalculator>();
    case BondsType:
        return std::make_unique<BondsCalculator>();
    default:
        return nullptr;
    }
}

CommonCalculator* CalculatorRegistry::Get(int type)
{
    Guard guard(m_lock);
    const auto found = m_calculators.find(type);
    if (found != m_calculators.end()) return found->second.get();
    std::unique_ptr<CommonCalculator> made = m_factory(type);
    if (!made) return nullptr;
    CommonCalculator* const calculator = made.get();
    m_calculators.emplace(type, std::move(made));
    return calculator;
}

std::size_t CalculatorRegistry::Count()
{
    Guard guard(m_lock);
    return m_calculators.size();
}

}  // namespace Veko
