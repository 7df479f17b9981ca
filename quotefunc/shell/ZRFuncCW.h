// ZRFuncCW: the library's content-window provider. It lists the window types whose windows the
// library has and makes the window of a type by its exact name, with its type, its attached
// self-handle and its data identities set. It holds no state.
//
// Threads: the user-interface thread.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/ContentWindowProviderI.h"

namespace zrfunc {

class ZRFuncCW : public Veko::Interface::ContentWindowProviderI {
public:
    // Empty for a name outside the table (letter case counts).
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> CreateContentWindow(
        const std::wstring& type, Veko::Interface::ContentWindowParams& params) override;
    // The table's rows in order, each with "Type", "Name", "Public" and "MenuName".
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override;
    // Whether the library makes windows of the type: the menus offer only those.
    static bool Offers(const std::wstring& type);
};

}  // namespace zrfunc
