#include "combopanel/panels/PanelLog.h"

#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace vktframe {

void WritePanelLog(const std::wstring& text)
{
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1, text, L"", L"VKTFrame");
}

}  // namespace vktframe
