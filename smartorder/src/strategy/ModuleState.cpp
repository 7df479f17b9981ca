#include "smartorder/strategy/ModuleState.h"

namespace Veko::AutoOrder {

bool ModuleState::Init(Interface::ContainerI* container)
{
    const bool first = m_count == 0 || !m_container;
    ++m_count;
    if (!first || !container) return false;
    m_container = container;
    return true;
}

void ModuleState::Release()
{
    // More releases than loads must not let a later load keep an older container.
    if (m_count > 0) --m_count;
}

ModuleState& TheModule()
{
    static ModuleState module;
    return module;
}

}  // namespace Veko::AutoOrder
