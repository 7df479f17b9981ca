#include "centres/DataCenterRegistry.h"

#include <mutex>
#include <utility>
#include <vector>

#include "bonds/BondsDataCenter.h"
#include "extdata/LazyInstance.h"
#include "options/OptionsDataCenter.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

LazyInstance<DataCenterRegistry> g_instance;

}  // namespace

DataCenterRegistry::DataCenterRegistry() : DataCenterRegistry(MakeCentre) {}

DataCenterRegistry::DataCenterRegistry(Factory factory) : m_factory(std::move(factory)) {}

DataCenterRegistry& DataCenterRegistry::Instance() { return g_instance.Get(); }

void DataCenterRegistry::DestroyInstance() { g_instance.Reset(); }

DataCenterRegistry::CentreHandle DataCenterRegistry::MakeCentre(int type)
{
    if (type == BondsType) return new BondsDataCenter();
    if (type == OptionsType) return new OptionsDataCenter();
    return {};
}

DataCenterRegistry::CentreHandle DataCenterRegistry::Create(int type)
{
    if (type != BondsType && type != OptionsType) return {};
    CentreHandle centre = m_factory(type);
    if (!centre) return {};
    Guard guard(m_lock);
    m_centres[type] = centre;
    return centre;
}

DataCenterRegistry::CentreHandle DataCenterRegistry::Get(int type)
{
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
        m_centres.erase(type);
        centre = Create(type);
    }
    if (centre) centre->Reinit();
}

void DataCenterRegistry::ReinitAll()
{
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
