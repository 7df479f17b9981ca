// CSubscriber: the strategy dialog's quote subscriber. A quote push of a wanted instrument
// reaches its target window as message 1025 with lParam the id of the instrument's text in the
// container's string table; the window takes the text back with TakeText.
//
// One post is pending per instrument at most: a burst of pushes posts once, and the window reads
// the newest quote when it runs. Clearing the target drops what is pending from the table, so a
// window that goes leaves nothing behind.
//
// Threads: OnQuoteUpdate runs on the high-performance centre's workers, several at a time; the
// owner sets and clears the target and takes texts on the user-interface thread. m_lock (a
// recursive lock) guards the target and the pending posts.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/wintypes.h"
#include "sdk/core/RecMutex.h"
#include "sdk/window/QuoteSubscriber.h"

namespace zrfunc::stgy {

inline constexpr UINT StgyQuoteMsg = 1025;

class CSubscriber : public Veko::Kernel::QuoteSubscriber {
public:
    CSubscriber() = default;
    ~CSubscriber() override;

    void SetTarget(HWND window);
    // No window any more, and every pending text gone from the string table.
    void ClearTarget();
    // The instrument text of a posted id, which ends its pending post; empty for an id not posted.
    std::wstring TakeText(std::int32_t id);
    std::size_t PendingCount();

    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;

private:
    Veko::Utility::RecMutex m_lock;
    HWND m_target {};
    std::map<std::wstring, std::int32_t> m_pending;  // instrument text -> its string id
};

}  // namespace zrfunc::stgy
