// SmartSearchUser: the search popup's listener with the search service. The service may call
// OnSearchResult on any thread, also after the popup is gone: results of the popup's current
// search are turned into items and queued, and the popup hears of them by its window message
// 1028, on its own thread, where it takes them (TakeLateItems).
//
// Threads: OnSearchResult on any thread; the rest on the popup's user-interface thread. m_lock
// guards every field.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/winuser.h"
#include "sdk/component/SearchServiceI.h"

namespace zrtools {

// The popup's message: late items are queued for it.
inline constexpr UINT LateSearchItemsMsg = WM_USER + 4;

class SmartSearchUser : public Veko::Interface::SearchUserI {
public:
    // Items of the current search that arrived after its Search call.
    struct LateItems {
        std::int32_t requestId { -1 };
        Veko::Interface::SearchResults items;
    };

    // The popup's window, which hears of late items; a null window unbinds (the popup is
    // destroyed), so that later results find no popup and queue nothing.
    void Bind(HWND popup);
    // The popup's current search; results of any other are dropped, and so is what was queued.
    void SetCurrentRequest(std::int32_t requestId);
    std::vector<LateItems> TakeLateItems();

    // results[0]: "Type" ("Code", "Index" or "Function"), "Complete" and, for "Code",
    // "Market ID" (one market per following map); for "Code" each following map gives
    // contracts of its market (key the code, value the name), for "Index" and "Function" the
    // second map gives one item per key. A cancel's single empty map adds nothing.
    void OnSearchResult(std::int32_t requestId, const std::vector<Veko::Interface::SearchTextMap>& results,
                        Veko::Interface::SearchTextMap& reply) override;

    // The items a result list announces; empty for an unknown type.
    static Veko::Interface::SearchResults ItemsOf(const std::vector<Veko::Interface::SearchTextMap>& results);

private:
    std::mutex m_lock;
    HWND m_popup;
    std::int32_t m_requestId { -1 };
    std::vector<LateItems> m_queue;
};

}  // namespace zrtools
