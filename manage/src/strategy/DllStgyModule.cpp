#include "manage/strategy/DllStgyModule.h"

#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Strategy {

DllStgyModule::DllStgyModule(std::wstring name) : m_name(std::move(name)) {}

DllStgyModule::~DllStgyModule()
{
    if (!m_module) return;
    m_release(m_name.c_str());
    FreeLibrary(m_module);
}

std::wstring DllStgyModule::PathFor(const std::wstring& programFolder, const std::wstring& fileName)
{
    // Windows' rule takes a name with a drive ("D:\...") as a full path; here that is one
    // starting at the root.
    if (fileName.starts_with(L"/")) return fileName;
    std::wstring path = programFolder + L"/Components/" + fileName;
    if (path.find(L".dll") == std::wstring::npos) path += L".dll";
    return path;
}

bool DllStgyModule::Load(const std::wstring& path)
{
    m_failure.clear();
    if (path.empty()) {
        m_failure = L"没有库文件名";
        return false;
    }
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) {
        m_failure = L"库文件不存在或无法载入";
        return false;
    }
    const auto init = reinterpret_cast<InitModuleFn>(GetProcAddress(module, "InitModule"));
    const auto release = reinterpret_cast<ReleaseModuleFn>(GetProcAddress(module, "ReleaseModule"));
    const auto factory = reinterpret_cast<GetStrategyFactoryFn>(GetProcAddress(module, "GetStrategyFactory"));
    if (!init || !release || !factory) {
        m_failure = L"库缺少 InitModule、ReleaseModule 或 GetStrategyFactory";
        FreeLibrary(module);
        return false;
    }
    m_module = module;
    m_init = init;
    m_release = release;
    m_factory = factory;
    return true;
}

void DllStgyModule::Init()
{
    if (!m_module) return;
    const auto container = GetContainer();
    m_init(m_name.c_str(), container.get());
}

std::shared_ptr<StrategyFactoryI> DllStgyModule::Factory()
{
    std::shared_ptr<StrategyFactoryI> factory;
    if (m_module) m_factory(m_name.c_str(), factory);
    return factory;
}

}  // namespace Veko::Strategy
