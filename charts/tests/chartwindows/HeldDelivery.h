// A chart's notice held inside its window while the page closes the window: the chart's
// notices come on the centre's workers and post through the window, and closing must let a
// delivery under way finish before the chart loses what it posts through.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "sdk/kernel/MsgHandlerI.h"

namespace chartwindows_test {

struct HeldDelivery {
    // Called inside the window on the delivering worker: the first call after Arm() holds up to
    // half a second, looking whether the closing ran on (`closedUnder` true).
    template <class ClosedUnder>
    void HoldHere(ClosedUnder closedUnder)
    {
        if (!holding.exchange(false)) return;
        entered = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (!ranOn && std::chrono::steady_clock::now() < deadline) {
            ranOn = closedUnder();
            std::this_thread::yield();
        }
    }

    // Delivers `message` to `handler` on a worker and calls `close` once the delivery holds
    // inside the window; `ranOn` then says whether the closing ran on under the delivery.
    void CloseDuringADelivery(Veko::Interface::MsgHandlerI& handler, int message, const std::function<void()>& close)
    {
        holding = true;
        std::thread worker([&] { handler.OnVekoNotify(message, Json::Value(), Json::Value()); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!entered && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        EXPECT_TRUE(entered) << "the notice never posted through the window";
        close();
        worker.join();
    }

    std::atomic<bool> holding { false };
    std::atomic<bool> entered { false };
    std::atomic<bool> ranOn { false };
};

}  // namespace chartwindows_test
