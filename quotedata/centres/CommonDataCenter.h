// Data centres: the derived reference data of bonds (type 1) and options (type 2).
//
// The options centre is a stand-in until the options data service brings the real one:
// it holds no data, and Reinit only counts its calls. Any thread may call it.
#pragma once

#include <atomic>

#include "sdk/core/Shared.h"

namespace Veko {

class CommonDataCenter : public virtual Utility::Shared {
public:
    ~CommonDataCenter() override = default;
    // Re-reads the centre's sources and rebuilds it.
    virtual void Reinit() = 0;
};

class OptionsDataCenter : public CommonDataCenter {
public:
    void Reinit() override { ++m_reinits; }
    int ReinitCount() const { return m_reinits; }
    // Whether an option underlying lies in the market; the stand-in knows none.
    virtual bool HasSubjectsInMarket(int /*marketId*/) const { return false; }

private:
    std::atomic<int> m_reinits { 0 };
};

}  // namespace Veko
