#include "info/info_files.h"

#include "common/install_files.h"
#include "push/json_text.h"

namespace sim::info {

std::string F10InfoIni(const InfoServer& server)
{
    std::string ini = "[MktMap]\r\n";
    for (const F10Market& m : server.F10Markets())
        ini += std::to_string(m.marketId) + "=" + std::to_string(m.number) + "\r\n";
    ini += "\r\n[Server]\r\nAddress0=127.0.0.1:" + std::to_string(server.Port()) + "\r\nNetwork0=1\r\n";
    ini += "\r\n[Request]\r\nuser=" + server.User() + "\r\nlicense=" + server.License() + "\r\n";
    return ini;
}

std::string NewsServiceJson(const InfoServer& server)
{
    Json::Value settings(Json::objectValue);
    settings[L"Address"] = Json::Value(FromUtf8(server.NewsAddress()));
    settings[L"Token"] = Json::Value(FromUtf8(server.Token()));
    return Utf8JsonText(settings) + "\n";
}

std::string ToolsJson(const InfoServer& server, const std::string& existing)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    const std::string_view bytes = existing.rfind(bom, 0) == 0 ? std::string_view(existing).substr(bom.size()) : existing;
    Json::Value settings;
    if (!ParseUtf8Json(bytes, settings) || !settings.isObject())
        settings = Json::Value(Json::objectValue);
    settings[L"NewsPageURL"] = Json::Value(FromUtf8(server.WebAddress() + "news/"));
    return Utf8JsonText(settings) + "\n";
}

bool WriteInfoFiles(const InfoServer& server, const std::string& root, bool keepReplaced, std::string* error)
{
    const std::string cfg = root + "/Cfg";
    if (!MakeFolders(cfg)) {
        if (error)
            *error = "cannot make " + cfg;
        return false;
    }
    return WriteInstallFiles({ { cfg + "/F10Info.ini", F10InfoIni(server) },
                               { cfg + "/NewsService.json", NewsServiceJson(server) },
                               { cfg + "/Tools.json", ToolsJson(server, ReadWholeFile(cfg + "/Tools.json").value_or("")) } },
                             keepReplaced, error);
}

}  // namespace sim::info
