// Data centres: the derived reference data of bonds (type 1) and options (type 2).
//
// These are the stand-ins until the options and bonds data services bring the real centres:
// they hold no data, and Reinit only counts its calls. Any thread may call them.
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

class BondsDataCenter : public CommonDataCenter {
public:
    void Reinit() override { ++m_reinits; }
    int ReinitCount() const { return m_reinits; }

private:
    std::atomic<int> m_reinits { 0 };
};

}  // namespace Veko
