/*
 * Sets up the controls library when its application object starts: InitInstance registers the
 * window classes of the controls and then the dialog resources. LoadTimeRegistrations keeps the
 * class registrations in one table and RegisterAll runs a range of them, so a further control
 * means one more entry and a larger array size.
 */
#include "controls/ZRCtrlsApp.h"

#include "controls/CustomComboBox2.h"
#include "controls/CustomGrid2.h"
#include "controls/CustomListBox.h"
#include "controls/CustomScrollBar2.h"
#include "controls/CustomTab2.h"
#include "controls/ImageButton.h"
#include "controls/SkinButton2.h"
#include "dialogs/DialogResources.h"
#include "sdk/kernel/ContainerAccess.h"
#include "theme/ControlClasses.h"

namespace zrctrls {

const std::array<ClassRegistration, 7>& LoadTimeRegistrations()
{
    // Built on the first call and kept until the program ends, so the returned reference and
    // pointers into the array stay valid.
    static const std::array<ClassRegistration, 7> registrations {
        &CCustomScrollBar2::RegisterWindowClass, &CCustomGrid2::RegisterWindowClass,
        &CCustomTab2::RegisterWindowClass,       &CCustomListBox::RegisterWindowClass,
        &CImageButton::RegisterWindowClass,      &CSkinButton2::RegisterWindowClass,
        &CCustomComboBox2::RegisterWindowClass,
    };
    return registrations;
}

void RegisterAll(const ClassRegistration* first, const ClassRegistration* last)
{
    // `last` is one past the end, so an empty range registers nothing.
    for (; first != last; ++first) (*first)();
}

}  // namespace zrctrls


CZRCtrlsApp::CZRCtrlsApp() = default;

CZRCtrlsApp::~CZRCtrlsApp() = default;

BOOL CZRCtrlsApp::InitInstance()
{
    CWinApp::InitInstance();
    const auto& registrations = zrctrls::LoadTimeRegistrations();
    zrctrls::RegisterAll(registrations.data(), registrations.data() + registrations.size());
    zrctrls::RegisterDialogResources();
    return TRUE;
}

void SetControlsContainer(Veko::Utility::Handle<Veko::Interface::ContainerI> container)
{
    Veko::Kernel::ExchangeContainer(container.get());
}

extern "C" void VKUI_FreeStaticVariable() {}
