// The two exports of a built component library, as the container and a caller find them by
// name: DestroyComponent leaves a null object alone and deletes an object at once, whatever its
// count; CreateComponent makes an object that the container's first handle will own.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "sdk/component/Component.h"

namespace componenttest {

inline void ExpectComponentExports(const std::string& path)
{
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto create = reinterpret_cast<CreateComponentFn>(::dlsym(library, "CreateComponent"));
    const auto destroy = reinterpret_cast<DestroyComponentFn>(::dlsym(library, "DestroyComponent"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);

    destroy(nullptr);
    Veko::Interface::ComponentI* component = create(Veko::Utility::Handle<Veko::Interface::ContainerI>());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetRef(), 0) << "the container takes the first handle";
    destroy(component);
}

}  // namespace componenttest
