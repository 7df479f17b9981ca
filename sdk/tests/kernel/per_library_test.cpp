// Each library carries its own container global and answers its own version.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "FakeContainer.h"
#include "libs/KernelLib.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/ModuleInfo.h"

namespace {

template <class Fn>
Fn Symbol(void* library, const char* name)
{
    return reinterpret_cast<Fn>(dlsym(library, name));
}

std::wstring VersionOf(void* library)
{
    wchar_t buffer[32] {};
    Symbol<LibVersionFn>(library, "LibVersion")(buffer);
    return buffer;
}

}  // namespace

TEST(PerLibrary, ContainerGlobalsAndVersionsBelongToEachLibrary)
{
    void* libraryA = dlopen(KERNEL_LIB_A, RTLD_NOW | RTLD_LOCAL);
    void* libraryB = dlopen(KERNEL_LIB_B, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(libraryA, nullptr) << dlerror();
    ASSERT_NE(libraryB, nullptr) << dlerror();

    EXPECT_EQ(VersionOf(libraryA), L"2.0.0.1");
    EXPECT_EQ(VersionOf(libraryB), L"");
    EXPECT_EQ(GetModuleVersionString(), L"3.0.0.0");

    Veko::Utility::Handle<kerneltest::FakeContainer> container(new kerneltest::FakeContainer);
    Symbol<SetLibContainerFn>(libraryA, "SetLibContainer")(container.get());
    EXPECT_TRUE(Symbol<LibHasContainerFn>(libraryA, "LibHasContainer")());
    EXPECT_FALSE(Symbol<LibHasContainerFn>(libraryB, "LibHasContainer")());
    EXPECT_FALSE(GetContainer());
    Symbol<SetLibContainerFn>(libraryA, "SetLibContainer")(nullptr);

    dlclose(libraryA);
    dlclose(libraryB);
}
