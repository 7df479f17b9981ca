// The keyboard search popup, "Veko.Platform.Service.SearchUIInterface": windows that want typed
// letters to open the search hand it their key messages. The tools component provides it.
// User-interface thread only; the slot order is shared by every library: never reorder.
#pragma once

#include <map>
#include <string>

#include "platform/wintypes.h"
#include "sdk/component/ServiceInterface.h"

struct MSG;

namespace Veko::Interface {

// What the user picked: "Search_Type" (the kind, decimal), "Source" and the kind's own keys.
using SearchResult = std::map<std::wstring, std::wstring>;
// Called on the user-interface thread once the popup has gone, with the caller's own value;
// a close without a pick hands over an empty result.
using SearchAnswerFn = void (*)(void* user, const SearchResult& result);

class SearchUII : public virtual ServiceInterfaceI {
public:
    // 1 when the popup took the message. `corner`, when not null, is the screen point the
    // popup's bottom-right corner goes to; else the anchor window's bottom-right corner.
    virtual int OnKeyMessage(HWND anchor, MSG* message, POINT* corner, void* user, SearchAnswerFn answer) = 0;
    // Destroys the popup, if any, without calling its answer routine.
    virtual void CloseSearch() = 0;
};

}  // namespace Veko::Interface
