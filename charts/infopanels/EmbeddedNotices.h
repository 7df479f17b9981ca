// The centre notices of the embedded order windows, handed from the centre's threads to the
// window's own through its mailbox. Internal to charts/infopanels/.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/window/PostPool.h"

// Posts the notice, with its payload and extra as an array; nothing once the window is gone.
inline void PostEmbeddedNotice(const std::atomic<std::uint32_t>& window, UINT message, CPostPool<msg_item_s>& pool,
                               std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    const HWND target(window.load());
    if (!target) return;
    Json::Value kept(Json::arrayValue);
    kept.append(payload);
    kept.append(extra);
    PostToWindow(target, message, pool, msg_item_s { msgId, std::move(kept) });
}

// The notice a mailbox message carries: false for another mailbox's numbers or a ticket
// already taken.
inline bool TakeEmbeddedNotice(CPostPool<msg_item_s>& pool, WPARAM wParam, LPARAM lParam, msg_item_s& item)
{
    return wParam == reinterpret_cast<WPARAM>(&pool) && pool.Take(static_cast<std::int32_t>(lParam), item);
}
