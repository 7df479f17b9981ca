// What the mini quote list needs of the combined window that holds it: its current instrument,
// the text of its active block, its Function-command entry and the content-window handle that
// carries the list's element messages back to it. User-interface thread.
#pragma once

#include <string>

#include "sdk/component/Do2I.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/ContentWindowI.h"

class MiniListOwnerI {
public:
    virtual ~MiniListOwnerI() = default;
    virtual Veko::STKPTR GetCurrentStock() = 0;
    virtual std::wstring GetActiveBlockText() = 0;
    // Null when the owner takes no Function commands.
    virtual Veko::Interface::Do2I* GetDo2() = 0;
    // The window whose OnMsg receives the list's element messages; null without one.
    virtual Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetMsgTarget() = 0;
};
