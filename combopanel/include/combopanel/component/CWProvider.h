// CWProvider: makes the library's content windows by type name for the content-window
// service. Types, in the order they are listed and compared (exactly, letter case counts):
//   "CWComplexPanelLoader" (not public), "CWVKTFrame", "CWComboPanel", "CWMiniMoneyBar".
// The complex panel loader and the combination panel are made; the trade panel and the mini money
// bar are not yet, and answer an empty handle, as an unknown type does.
//
// User-interface thread; no state.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/ContentWindowProviderI.h"

namespace vktframe {

class CWProvider : public Veko::Interface::ContentWindowProviderI {
public:
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> CreateContentWindow(
        const std::wstring& type, Veko::Interface::ContentWindowParams& params) override;
    // A new list of the four types, each {"Type", "Name", "Public", "MenuName"}.
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override;
};

}  // namespace vktframe
