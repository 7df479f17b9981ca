// Component loading is not built yet: until it is, the container answers as one that was
// never started, with no components.
#include "kernel/Container.h"

namespace Veko::Kernel {

void Container::Start() {}

void Container::Stop() {}

void Container::LoadComponentList(const std::wstring&, LoadCallback) {}

bool Container::IsRunning() { return m_running.load() != 0; }

bool Container::LoadComponent(const std::wstring&) { return false; }

bool Container::UnloadComponent(const std::wstring&) { return false; }

std::vector<Json::Value> Container::GetComponentConfigs() { return {}; }

bool Container::IsReady() { return m_ready.load() != 0; }

}  // namespace Veko::Kernel
