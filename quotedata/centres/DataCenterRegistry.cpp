#include "centres/DataCenterRegistry.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

std::mutex g_instanceLock;
std::unique_ptr<DataCenterRegistry> g_instance;

}  // namespace

DataCenterRegistry::DataCenterRegistry() : DataCenterRegistry(MakeStandInCentre) {}

DataCenterRegistry::DataCenterRegistry(Factory factory) : m_factory(std::move(factory)) {}

DataCenterRegistry& DataCenterRegistry::Instance()
{
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) g_instance = std::make_unique<DataCenterRegistry>();
    return *g_instance;
}

void DataCenterRegistry::DestroyInstance()
{
    std::lock_guard lock(g_instanceLock);
    g_instance.reset();
}

DataCenterRegistry::CentreHandle DataCenterRegistry::MakeStandInCentre(int type)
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
