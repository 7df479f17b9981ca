#include <cwchar>

#include "KernelLib.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/ModuleInfo.h"

KERNEL_LIB_EXPORT void SetLibContainer(Veko::Interface::ContainerI* container)
{
    Veko::Kernel::g_container = container;
}

KERNEL_LIB_EXPORT bool LibHasContainer() { return static_cast<bool>(GetContainer()); }

KERNEL_LIB_EXPORT void LibVersion(wchar_t* buffer)
{
    std::wcsncpy(buffer, GetModuleVersionString().c_str(), 31);
    buffer[31] = L'\0';
}
