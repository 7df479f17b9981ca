// What a component implements to make its content windows for others: the content-window
// service asks each registered provider in turn. The slot order is shared by every library.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/window/ContentWindowI.h"

namespace Veko::Interface {

using ContentWindowParams = std::map<std::wstring, std::wstring>;
// "Type", "Name", "Public", "MenuName" and what else a provider describes.
using ContentWindowTypes = std::vector<std::map<std::wstring, std::wstring>>;

class ContentWindowProviderI : public virtual Utility::Shared {
public:
    // Empty when the provider does not make that type; it may read and change the parameters.
    virtual Utility::Handle<ContentWindowI> CreateContentWindow(const std::wstring& type,
                                                                ContentWindowParams& params) = 0;
    // May be null.
    virtual std::shared_ptr<ContentWindowTypes> GetContentWindowTypes() = 0;
};

}  // namespace Veko::Interface
