// The process-wide registry of calculators: 0 a plain calculator, 1 the options calculator,
// 3 the bonds calculator. Each is made on the first request for its type and lives until the
// process ends; nothing removes one, so the pointers handed out never dangle.
//
// Threads: any thread. m_lock guards m_calculators.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>

#include "centres/CommonCalculator.h"
#include "sdk/core/RecMutex.h"

namespace Veko {

class CalculatorRegistry {
public:
    static constexpr int PlainType = 0;
    static constexpr int OptionsType = 1;
    static constexpr int BondsType = 3;

    // Makes the calculator of a type; null for a type that has none.
    using Factory = std::function<std::unique_ptr<CommonCalculator>(int type)>;

    CalculatorRegistry();
    explicit CalculatorRegistry(Factory factory);
    CalculatorRegistry(const CalculatorRegistry&) = delete;
    CalculatorRegistry& operator=(const CalculatorRegistry&) = delete;

    // Made on first use, never destroyed: calculators outlive every component that asks.
    static CalculatorRegistry& Instance();

    // The calculator of the type, made and kept on first use; null for any other type, and then
    // nothing is kept.
    CommonCalculator* Get(int type);
    // How many calculators are kept.
    std::size_t Count();

    // The calculators of types 0, 1 and 3.
    static std::unique_ptr<CommonCalculator> MakeCalculator(int type);

private:
    Factory m_factory;
    std::unordered_map<int, std::unique_ptr<CommonCalculator>> m_calculators;
    Utility::RecMutex m_lock;
};

}  // namespace Veko
