// The common instructions that act on the active content window: changing and paging its
// instrument, zooming it and refreshing its data. Each does nothing without the content-window
// service or an active window; a window without Do2I gets no command.
//
// Threads: the user-interface thread, where the active window lives.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/InstructProviderI.h"

namespace zrmanage {

// "ChangeStock": possibly a window of another type first ("ChangeCurCW" of the frame), then
// {"Function": "ChangeStock", "Stock"} to the active window.
void ChangeActiveStock(const Veko::Interface::InstructParams& params);
// "NextStock", "PrevStock": the name as the command, to the window types that page.
void PageActiveStock(const std::wstring& name);
// "ZoomIn", "ZoomOut": the charts' or the report's own instruction for the active window's type.
void ZoomActiveWindow(bool in);
// "RefreshData".
void RefreshActiveWindow();

// One numbered event for the user-behaviour service, when it is there.
void CountUserEvent(std::int32_t id);

}  // namespace zrmanage
