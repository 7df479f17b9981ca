/*
 * Makes and keeps one data centre per type and marks changes of the stored set with a single
 * process-wide generation number. Get and Recreate both store through Create while they hold
 * m_lock, so that lock has to be re-entrant. Recreate and ReinitAll take their handles under the
 * lock and call Reinit only after letting it go.
 */
#include "centres/DataCenterRegistry.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "bonds/BondsDataCenter.h"
#include "extdata/LazyInstance.h"
#include "options/OptionsDataCenter.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

LazyInstance<DataCenterRegistry> g_registryInstance;
// Raised after each change is in place, so a reader that sees the new number finds the new centre.
std::atomic<std::uint64_t> g_generation { 1 };

void NextGeneration() { g_generation.fetch_add(1, std::memory_order_release); }

}  // namespace

DataCenterRegistry::DataCenterRegistry() : DataCenterRegistry(MakeCentre) {}

DataCenterRegistry::DataCenterRegistry(Factory factory) : m_factory(std::move(factory)) {}

DataCenterRegistry& DataCenterRegistry::Instance() { return g_registryInstance.Get(); }

void DataCenterRegistry::DestroyInstance()
{
    g_registryInstance.Reset();
    NextGeneration();
}

std::uint64_t DataCenterRegistry::Generation() { return g_generation.load(std::memory_order_acquire); }

DataCenterRegistry::CentreHandle DataCenterRegistry::MakeCentre(int type)
{
    if (type == BondsType) return new BondsDataCenter();
    if (type == OptionsType) return new OptionsDataCenter();
    return {};
}

DataCenterRegistry::CentreHandle DataCenterRegistry::Create(int type)
{
    if (type != BondsType && type != OptionsType) return {};
    // A direct Create runs the factory outside the lock, so two at once each make a centre and the
    // later store wins; from Get and Recreate it runs with the lock already held.
    CentreHandle centre = m_factory(type);
    if (!centre) return {};
    Guard guard(m_lock);
    m_centres[type] = centre;
    NextGeneration();
    return centre;
}

DataCenterRegistry::CentreHandle DataCenterRegistry::Get(int type)
{
    // Held from the lookup through Create, so two first requests for a type cannot make two
    // centres.
    Guard guard(m_lock);
    const auto found = m_centres.find(type);
    if (found != m_centres.end() && found->second) return found->second;
    return Create(type);
}

void DataCenterRegistry::Recreate(int type)
{
    CentreHandle centre;
    {
        Guard guard(m_lock);
        // Create moves the generation again when it stores the new centre.
        if (m_centres.erase(type) != 0) NextGeneration();
        centre = Create(type);
    }
    if (centre) centre->Reinit();
}

void DataCenterRegistry::ReinitAll()
{
    // The copied handles keep each centre alive even if Recreate replaces it before its turn.
    std::vector<CentreHandle> centres;
    {
        Guard guard(m_lock);
        for (const auto& [type, centre] : m_centres) {
            if (centre) centres.push_back(centre);
        }
    }
    for (const CentreHandle& centre : centres) centre->Reinit();
}

}  // namespace Veko
