// MsgPumpProvider: makes the content window "MsgPumpCW" by name; it offers no type in the type
// lists. Any thread.
#pragma once

#include "sdk/component/ContentWindowProviderI.h"

namespace zrcloud {

class MsgPumpProvider : public Veko::Interface::ContentWindowProviderI {
public:
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> CreateContentWindow(
        const std::wstring& type, Veko::Interface::ContentWindowParams& params) override;
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override;
};

}  // namespace zrcloud
