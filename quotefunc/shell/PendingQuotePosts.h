// A window's pushed contracts on their way from the quote workers to its thread: a contract's
// text goes into the container's string table and one message, with the text's id, is posted
// to the window; while that message waits, further pushes of the contract post nothing (the
// handler copies the newest quote whenever it runs). At the window's end the texts still
// waiting leave the table and no push posts any more.
//
// Threads: Post runs on the workers, the others on the window's thread; one lock guards the
// pending texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/wintypes.h"

namespace Veko {
class STKPTR;
}

namespace zrfunc {

class PendingQuotePosts {
public:
    // False when nothing was posted (a post of the contract waits, the posts are closed, no
    // container or the window is gone).
    bool Post(HWND window, UINT message, const Veko::STKPTR& stock);
    // The text of a posted id, taken from the table, its contract free to post again; empty
    // for 0 or an id the table does not hold.
    std::wstring Take(WPARAM id);
    // No more posts; the waiting texts leave the table.
    void Close();
    std::size_t Count();

private:
    std::mutex m_lock;
    std::map<std::wstring, std::int32_t> m_pending;  // contract text -> its string id
    bool m_closed { false };
};

}  // namespace zrfunc
