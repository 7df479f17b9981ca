// Service lookup by name. One getter per service name, generated from GetNamedService; the
// name's form (how its getter caches) comes from the table below, so a name always uses the
// same form in every library:
//
//   A  kept while the container runs, dropped once it no longer runs;
//   B  kept once found, until the library unloads (SeatCfgSvc looks up only while running);
//   C  providers come and go: the getter remembers an unowned pointer, and while the container
//      runs it hands that object out again only after the container's registry confirmed it
//      still holds it under the full name, so an object its provider released is never used;
//   D  the API registry itself, looked up in the container (GetAPIMgr).
//
// Every getter answers an empty handle when the service is missing or not an I, and raises
// nothing of its own. Getters may be called from any thread; each keeps its own cache, so
// concurrent first calls may ask the registry more than once but always keep one handle.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>

#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceCache.h"
#include "sdk/core/Handle.h"
#include "sdk/core/SpinLock.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Kernel {

enum class ServiceForm {
    KeptWhileRunning,           // A
    KeptOnceFound,              // B
    KeptOnceFoundWhileRunning,  // B, looking up only while the container runs
    CheckedPointer,             // C
    Registry,                   // D
    Unknown,
};

struct ServiceName {
    std::wstring_view shortName;
    ServiceForm form;
};

inline constexpr std::wstring_view ServiceNamePrefix = L"Veko.Platform.Service.";

// Every name the system looks up through a getter, with the interface its getter converts to.
inline constexpr std::array<ServiceName, 50> ServiceNames { {
    { L"AdvanceDataSvc", ServiceForm::KeptWhileRunning },      // AdvanceDataSvcI
    { L"BaseQuoteDataSvc", ServiceForm::KeptWhileRunning },    // BaseQuoteDataSvcI
    { L"ColumnSvc", ServiceForm::KeptWhileRunning },           // ColumnSvcI
    { L"ConsoleSvc", ServiceForm::KeptWhileRunning },          // ConsoleSvcI
    { L"ContentWindowSvc", ServiceForm::KeptWhileRunning },    // ContentWindowSvcI
    { L"Database", ServiceForm::KeptWhileRunning },            // DatabaseServiceI
    { L"EntityAccountMgr", ServiceForm::KeptWhileRunning },    // EntityAccountMgrI
    { L"GlobalOptionSvc", ServiceForm::KeptWhileRunning },     // GlobalOptionSvcI
    { L"InstructSvc", ServiceForm::KeptWhileRunning },         // InstructSvcI
    { L"LineKitSvr", ServiceForm::KeptWhileRunning },          // LineKitSvcI
    { L"Log", ServiceForm::KeptWhileRunning },                 // LogServiceI
    { L"LogUISvc", ServiceForm::KeptWhileRunning },            // LogUISvcI
    { L"LoginUI", ServiceForm::KeptWhileRunning },             // LoginI
    { L"MsgProxyMgr", ServiceForm::KeptWhileRunning },         // MsgProxyMgrI
    { L"OptionsDataSvc", ServiceForm::KeptWhileRunning },      // OptionsDataSvcI
    { L"QuoteSessionMgr", ServiceForm::KeptWhileRunning },     // SessionMgrI
    { L"QuoteSubscribeSvc", ServiceForm::KeptWhileRunning },   // QuoteSubscribeSvcI
    { L"ReportContractSvc", ServiceForm::KeptWhileRunning },   // ReportContractSvcI
    { L"Search", ServiceForm::KeptWhileRunning },              // SearchServiceI
    { L"SearchUIInterface", ServiceForm::KeptWhileRunning },   // SearchUII
    { L"ServerManageSvc", ServiceForm::KeptWhileRunning },     // ServerManageSvcI
    { L"ShortcutSvc", ServiceForm::KeptWhileRunning },         // ShortcutSvcI
    { L"StrategyMgrSvr", ServiceForm::KeptWhileRunning },      // StrategyMgrSvcI
    { L"SysMgrSvc", ServiceForm::KeptWhileRunning },           // SysMgrServiceI
    { L"ThemeSvc", ServiceForm::KeptWhileRunning },            // ThemeSvcI
    { L"TimeSvc", ServiceForm::KeptWhileRunning },             // TimeServiceI
    { L"TradeLogin", ServiceForm::KeptWhileRunning },          // LoginUIInterface
    { L"UIFrame", ServiceForm::KeptWhileRunning },             // UIFrameI
    { L"UserBehavior", ServiceForm::KeptWhileRunning },        // UserBehaviorSvcI
    { L"UserMgrSvc", ServiceForm::KeptWhileRunning },          // UserMgrSvcI
    { L"VekoTools", ServiceForm::KeptWhileRunning },           // VekoToolsI
    { L"VKTConfig", ServiceForm::KeptWhileRunning },           // VKTConfigI
    { L"VStockMgrSvc2", ServiceForm::KeptWhileRunning },       // VStockMgrSvc2I
    { L"VirtualAccountMgr", ServiceForm::KeptWhileRunning },   // VirtualAccountMgrI
    { L"ZRTools", ServiceForm::KeptWhileRunning },             // ZRToolsI
    { L"ActiveStkService", ServiceForm::KeptOnceFound },       // ActiveStkServiceI
    { L"AlarmMgr", ServiceForm::KeptOnceFound },               // AlarmMgrI
    { L"AlarmSvc", ServiceForm::KeptOnceFound },               // AlarmSvcI
    { L"CloudService", ServiceForm::KeptOnceFound },           // CloudServiceI
    { L"PrivateOptionSvc", ServiceForm::KeptOnceFound },       // PrivateOptionSvcI
    { L"SeatCfgSvc", ServiceForm::KeptOnceFoundWhileRunning }, // SeatCfgSvcI
    { L"SoundService", ServiceForm::KeptOnceFound },           // SoundServiceI
    { L"UniversalService", ServiceForm::KeptOnceFound },       // UniversalServiceI
    { L"ActivityMgrSvc", ServiceForm::CheckedPointer },        // ActivityMgrSvcI
    { L"DesktopActiveWndSvc", ServiceForm::CheckedPointer },   // ActiveWndSvcI
    { L"NoticeSession", ServiceForm::CheckedPointer },         // NoticeSessionI
    { L"VKTContract", ServiceForm::CheckedPointer },           // VKTContractI
    { L"VKTEngine", ServiceForm::CheckedPointer },             // VKTEngineI
    { L"ZRCloud", ServiceForm::CheckedPointer },               // ZRCloudI
    { L"APIMgr", ServiceForm::Registry },                      // APIMgrI
} };

constexpr ServiceForm FormOfService(std::wstring_view shortName)
{
    for (const ServiceName& entry : ServiceNames) {
        if (entry.shortName == shortName) return entry.form;
    }
    return ServiceForm::Unknown;
}

// A short name as a template argument: GetNamedService<UIFrameI, L"UIFrame">().
template <std::size_t Size>
struct ServiceShortName {
    constexpr ServiceShortName(const wchar_t (&text)[Size]) { std::copy_n(text, Size, chars); }
    constexpr std::wstring_view View() const { return { chars, Size - 1 }; }
    wchar_t chars[Size] {};
};

}  // namespace Veko::Kernel

// Form D: the API registry, looked up in the container's own registry.
Veko::Utility::Handle<Veko::Interface::APIMgrI> GetAPIMgr();

namespace Veko::Kernel {

template <class I>
Utility::Handle<I> LookUpService(Interface::APIMgrI& registry, const std::wstring& name)
{
    return Utility::Handle<I>::DynamicCast(registry.GetAPI(name, 1));
}

// One getter per (interface, short name); its cache lives as long as the library.
template <class I, ServiceShortName Name>
Utility::Handle<I> GetNamedService()
{
    constexpr ServiceForm form = FormOfService(Name.View());
    static_assert(form != ServiceForm::Unknown, "not a service name the system looks up");
    static_assert(form != ServiceForm::Registry, "the API registry has its own getter, GetAPIMgr");

    static const std::wstring name = std::wstring(ServiceNamePrefix) + std::wstring(Name.View());

    if constexpr (form == ServiceForm::KeptWhileRunning) {
        static ServiceCache<I> cache;
        const auto container = GetContainer();
        if (!container) return {};
        // A stopped container may have taken its registry with it: the cache is dropped all the
        // same, so a later container of the process is asked afresh.
        return KeepWhileRunning(cache, *container, [&] {
            const auto registry = GetAPIMgr();
            return registry ? LookUpService<I>(*registry, name) : Utility::Handle<I>();
        });
    } else if constexpr (form == ServiceForm::KeptOnceFound || form == ServiceForm::KeptOnceFoundWhileRunning) {
        static ServiceCache<I> cache;
        if (Utility::Handle<I> kept = cache.Get()) return kept;
        if constexpr (form == ServiceForm::KeptOnceFoundWhileRunning) {
            const auto container = GetContainer();
            if (!container || !container->IsRunning()) return {};
        }
        const auto registry = GetAPIMgr();
        if (!registry) return {};
        return cache.Fill(LookUpService<I>(*registry, name));
    } else {
        // Holds no reference: the object is its provider's to release. The interface is kept
        // with the object as the container holds it and the object's class, all written
        // together, so that the registry's confirmation compares addresses rather than casts;
        // the class tells an object made later at the freed one's address apart.
        struct Remembered {
            I* service { nullptr };
            const Utility::Shared* object { nullptr };
            const std::type_info* type { nullptr };
        };
        static Utility::SpinLock lock;
        static Remembered remembered;
        static const std::wstring fullName = name + L".1";
        const auto registry = GetAPIMgr();
        if (!registry) return {};
        const auto container = GetContainer();
        if (container && container->IsRunning()) {
            Remembered last;
            {
                std::lock_guard guard(lock);
                last = remembered;
            }
            if (last.service != nullptr) {
                // While `held` holds the very object, the interface of it is alive.
                const Utility::Handle<Utility::Shared> held = container->GetService(fullName);
                if (held && held.get() == last.object && typeid(*held) == *last.type)
                    return Utility::Handle<I>(last.service);
            }
        }
        Utility::Handle<I> found = LookUpService<I>(*registry, name);
        const Remembered now { found.get(), found ? static_cast<const Utility::Shared*>(found.get()) : nullptr,
                               found ? &typeid(*found) : nullptr };
        {
            std::lock_guard guard(lock);
            remembered = now;
        }
        return found;
    }
}

}  // namespace Veko::Kernel
