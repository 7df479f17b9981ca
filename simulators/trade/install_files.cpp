#include "trade/install_files.h"

#include "common/install_files.h"
#include "platform/codec.h"
#include "push/json_text.h"
#include "sdk/json/value.h"
#include "trade/broker_state.h"
#include "trade/step_fields.h"

namespace sim::trade {

bool WriteTradeInstallFiles(const std::string& root, std::uint16_t port, const std::vector<AccountLogin>& accounts,
                            bool keepReplaced, std::string* error)
{
    const std::string folder = root + "/Cfg/TradeMidware";
    if (!MakeFolders(folder)) {
        if (error)
            *error = "cannot make " + folder;
        return false;
    }
    const AccountLogin first = accounts.empty() ? AccountLogin { "demo", "demo", 8 } : accounts.front();
    // A new INI file is written in the ANSI code page, as the INI layer reads it.
    const std::string ini = platform::WideToAnsi(L"[平台类别]\r\nPlatForm1=" + Wide(kSimPlatformType) + L"," +
                                                 Wide(kSimTradeLibrary) + L"\r\n");
    Json::Value login(Json::objectValue);
    SetText(login, L"SvrAddr", "127.0.0.1:" + std::to_string(port));
    SetText(login, step::kUser, first.user);
    SetText(login, L"53", kSimBrokerId);
    SetText(login, step::kKind, std::to_string(first.kind));
    SetText(login, L"795", kSimPlatformType);
    const std::pair<std::string, std::string> files[] = {
        { folder + "/EntityAccount.ini", ini },
        { folder + "/TradeLogin.json", Utf8JsonText(login) + "\n" },
    };
    for (const auto& [path, bytes] : files) {
        const auto old = ReadWholeFile(path);
        if (old && *old != bytes && !keepReplaced) {
            if (error)
                *error = path + " exists; --force replaces it and keeps the old one as NAME.bak";
            return false;
        }
    }
    return WriteInstallFiles({ std::begin(files), std::end(files) }, true, error);
}

}  // namespace sim::trade
