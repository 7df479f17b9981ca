// DllStgyModule: one load of a strategy plug-in library for one catalogue name, with its three
// exports. Letting it go calls the library's ReleaseModule and drops the load.
//
// Threads: made, loaded and let go on whichever thread creates instances (UI, start-up) or
// shuts the manager down; it is not shared between threads while loading.
#pragma once

#include <string>

#include "platform/module.h"
#include "sdk/component/StrategyI.h"

namespace Veko::Strategy {

class DllStgyModule {
public:
    explicit DllStgyModule(std::wstring name);
    ~DllStgyModule();
    DllStgyModule(const DllStgyModule&) = delete;
    DllStgyModule& operator=(const DllStgyModule&) = delete;

    // True when the library loaded with all three exports; a library lacking one is let go
    // again at once.
    bool Load(const std::wstring& path);
    // Why the last Load failed, for the log; empty after a success.
    const std::wstring& Failure() const { return m_failure; }

    // InitModule with the name and the kernel container.
    void Init();
    // The library's factory for the name; none when it serves no such name.
    std::shared_ptr<StrategyFactoryI> Factory();

    // The file a catalogue FileName stands for: a name beside the program in "Components"
    // (with ".dll" appended unless it holds one), or a full path ("/...") as it stands.
    static std::wstring PathFor(const std::wstring& programFolder, const std::wstring& fileName);

private:
    std::wstring m_name;
    HMODULE m_module { nullptr };
    InitModuleFn m_init { nullptr };
    ReleaseModuleFn m_release { nullptr };
    GetStrategyFactoryFn m_factory { nullptr };
    std::wstring m_failure;
};

}  // namespace Veko::Strategy
