// The process-wide registry of data centres: one centre per type (1 bonds, 2 options), made on
// first use and re-made when markets are re-initialised.
//
// Threads: any thread. m_lock guards m_centres; a centre's Reinit never runs under it, so a
// centre may itself call Get while it rebuilds. A replaced centre lives on in the handles that
// callers still hold.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "centres/CommonDataCenter.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"

namespace Veko {

class DataCenterRegistry {
public:
    using CentreHandle = Utility::Handle<CommonDataCenter>;
    // Makes the centre of a type; an empty handle for a type that has none.
    using Factory = std::function<CentreHandle(int type)>;

    static constexpr int BondsType = 1;
    static constexpr int OptionsType = 2;

    DataCenterRegistry();
    explicit DataCenterRegistry(Factory factory);
    DataCenterRegistry(const DataCenterRegistry&) = delete;
    DataCenterRegistry& operator=(const DataCenterRegistry&) = delete;

    // Made on first use; the component's uninitialisation destroys it.
    static DataCenterRegistry& Instance();
    static void DestroyInstance();

    // A new centre of the type, stored in place of any earlier one; not initialised. Types
    // other than 1 and 2 give an empty handle and change nothing.
    CentreHandle Create(int type);
    // The stored centre, or a new one made as by Create.
    CentreHandle Get(int type);
    // Replaces the type's centre and initialises the new one.
    void Recreate(int type);
    // Initialises every stored centre.
    void ReinitAll();

    // A number that changes whenever a registry stores or replaces a centre and when the
    // instance is destroyed: who keeps a centre asks again only after it changed.
    static std::uint64_t Generation();

    // The centres of types 1 (bonds) and 2 (options), empty until their first Reinit.
    static CentreHandle MakeCentre(int type);

private:
    Factory m_factory;
    std::unordered_map<int, CentreHandle> m_centres;
    Utility::RecMutex m_lock;
};

}  // namespace Veko
