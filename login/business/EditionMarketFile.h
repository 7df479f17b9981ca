// The market list that fits the installed product edition, or the one the user settings
// name, put in place as "UserMarket.xml" of the configuration folder before the blocks load.
//
// Edition rows are installation data: the product editions of an installation and the
// edition market files ("UserMarket_<tag>.xml") that belong to them. The shipped table has no
// rows; an installation with editions lists them in ShippedEditionMarkets.
//
// Lines: module "行情登录组件", tag 1, level 10. Threads: the login thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Veko::Login {

struct EditionMarketFile {
    std::int32_t softwareId { 0 };
    // A bare name in the configuration folder.
    std::wstring fileName;
};

const std::vector<EditionMarketFile>& ShippedEditionMarkets();

// The edition's file when the table has a row for "jpath://KRLP/Veko/Product/Info/SoftwareID",
// else [Parameter] UserMarketXml of "UserSetting.ini" (nothing happens when that is empty),
// copied over "UserMarket.xml" through a temporary file and a rename. A missing source, or a
// setting that is no bare file name, leaves the target as it is.
void ApplyEditionMarketFile(const std::vector<EditionMarketFile>& editions = ShippedEditionMarkets());

}  // namespace Veko::Login
