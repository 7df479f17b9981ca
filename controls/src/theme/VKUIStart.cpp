#include <atomic>

#include "controls/VKTCtrlConfig.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxres.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

// The container the first VKUI_Init gave; never released.
std::atomic<Veko::Interface::ContainerI*> g_initContainer { nullptr };

}  // namespace

extern "C" void VKUI_Init(Veko::Interface::ContainerI* container)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Veko::Interface::ContainerI* none = nullptr;
    // The first container wins; the theme stores are loaded once.
    if (!container || !g_initContainer.compare_exchange_strong(none, container)) return;
    // Through the exchange, so that no service the library kept under a container set before
    // (SetControlsContainer) is handed out under this one.
    Veko::Kernel::ExchangeContainer(container);
    CVKTCtrlConfig::Load();
    CVKTCtrlConfig2::Load();
}

extern "C" void VKUI_Release()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VKUI_KeyBoardDestroy();
}

extern "C" void VKUI_UpdateTheme()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CVKTCtrlConfig::ReloadColor();
}
