// The trade-log service, "Veko.Platform.Service.LogUISvc": the tools component's window of
// trade messages. No library of the terminal provides it yet; callers look it up at every use
// and skip their call when it is missing. Meant for the user-interface thread. The slot order is
// shared by every library: extend only at the end, never reorder.
#pragma once

#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class LogUISvcI : public virtual ServiceInterfaceI {
public:
    // Adds the text with its kind and account record to the trade-log window (made on first use,
    // centred on the main window); with `showTip` also the passing tip window.
    virtual void ShowTradeTip(int kind, const std::wstring& text, const Json::Value& account, bool showTip) = 0;
};

}  // namespace Veko::Interface
