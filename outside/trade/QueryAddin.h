// The trade query add-in's stand-in ("Veko.Platform.Service.VKTAddinQuery"): a 1001 of kind 6
// named "-906_1-@" makes a child window of the record's window (a pop-up without one) that lists
// the engine's active account's positions and orders, one line each, and refreshes on the
// account's pushes; the answer is its handle. A 1003 with that handle destroys it; anything else
// answers 0. UI thread; the pushes come on the centre's workers and only post to the windows.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTI.h"
#include "sdk/core/Handle.h"

namespace Veko::TradeStandIn {

inline constexpr const wchar_t* QueryAddinName = L"VKTAddinQuery";
inline constexpr std::int32_t QueryRecordMark = 6;
inline constexpr std::int32_t QueryDestroyCommand = 1003;
inline constexpr int QueryListId = 100;

class QueryAddin : public Kernel::ServiceInterface, public Interface::VKTI {
public:
    explicit QueryAddin(Utility::Handle<Interface::VKTEngineI> engine);
    ~QueryAddin() override;

    int InvokeFunction(Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                       Json::Value& extra) override;
    // The lines a query window shows now.
    std::vector<std::wstring> Lines();
    // Destroys every window it made (the component's stop).
    void CloseWindows();

    // The window message by which a push asks a window to list again.
    static constexpr unsigned RefreshMsg = 0x8000 + 61;

    // Lists the lines again in the window.
    void Fill(std::uint32_t window);

private:
    class Pushes;
    class Window;
    std::uint32_t MakeWindow(std::uint32_t owner);
    void Refresh();

    Utility::Handle<Interface::VKTEngineI> m_engine;
    Utility::Handle<Pushes> m_pushes;
    std::mutex m_lock;
    // The windows made and not destroyed; their handles, under m_lock, for the workers' posts.
    std::vector<std::unique_ptr<Window>> m_windows;
    std::vector<std::uint32_t> m_handles;
};

}  // namespace Veko::TradeStandIn
