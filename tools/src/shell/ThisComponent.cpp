#include "tools/shell/ThisComponent.h"

#include <utility>

#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "tools/search/SearchUIInterface.h"

namespace zrtools {

using Veko::Utility::Handle;

ThisComponent::ThisComponent(Handle<Veko::Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

bool ThisComponent::Start()
{
    const auto registry = GetAPIMgr();
    if (!registry) return true;
    m_search = Handle<SearchUIInterface>(new SearchUIInterface());
    m_search->OnStart();
    registry->RegisterAPI(m_search);
    return true;
}

bool ThisComponent::Stop()
{
    if (!m_search) return true;
    m_search->CloseSearch();
    if (const auto registry = GetAPIMgr()) registry->UnregisterAPI(m_search);
    m_search = {};
    return true;
}

}  // namespace zrtools
