#include "frame/panels/ScreenCaptureKey.h"

#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"

namespace {

std::int32_t g_key = 0;
ScreenCaptureCallback g_callback = nullptr;

void RunScreenCapture()
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ScreenCapture", {}, {});
}

}  // namespace

void SetUpScreenCaptureKey()
{
    const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">();
    if (!shortcuts) return;
    for (const Veko::Interface::ShortcutItem& item : shortcuts->GetShortcuts()) {
        if (item.Instruct != L"ScreenCapture") continue;
        g_key = item.KeyCode;
        g_callback = &RunScreenCapture;
    }
}

std::int32_t GetScreenCaptureKey() { return g_key; }
ScreenCaptureCallback GetScreenCaptureCallback() { return g_callback; }

void ResetScreenCaptureKeyForTesting()
{
    g_key = 0;
    g_callback = nullptr;
}
