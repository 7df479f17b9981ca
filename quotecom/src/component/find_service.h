// A service of the container by its full name, asked each time, so that one unregistered
// meanwhile is never used. The API registry enters every service in the container under its
// name, so this finds what the registry would, even while the registry itself is missing.
#pragma once

#include "sdk/core/Handle.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"

namespace Veko::QuoteCom {

template <class I>
Veko::Utility::Handle<I> FindService(const wchar_t* name)
{
    const auto container = GetContainer();
    return container ? Veko::Utility::Handle<I>::DynamicCast(container->GetService(name)) : Veko::Utility::Handle<I>();
}

}  // namespace Veko::QuoteCom
