// How a panel's message receiver hands a centre message to its window: the worker stores it
// in the receiver's mailbox and posts CentreMessageMsg (wParam the mailbox, lParam the number);
// the window takes it back here. A message for another mailbox, or one whose item is gone,
// gives false.
#pragma once

#include <cstdint>

#include "frame/panels/PanelTemplates.h"
#include "sdk/window/PostPool.h"

inline bool TakeCentreMessage(CPostPool<msg_item_s>& mailbox, WPARAM wParam, LPARAM lParam, msg_item_s& item)
{
    return wParam == reinterpret_cast<WPARAM>(&mailbox) && mailbox.Take(static_cast<std::int32_t>(lParam), item);
}
