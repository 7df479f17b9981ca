#include "system/UniversalService.h"

namespace Veko::Platform {

UniversalService::UniversalService() : ServiceInterface(L"Veko.Platform.Service.UniversalService", 1) {}

bool UniversalService::GetFlag() { return m_flag.load(); }

void UniversalService::SetFlag(bool flag) { m_flag.exchange(flag); }

}  // namespace Veko::Platform
