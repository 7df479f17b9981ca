// The news pages' text files, read whole up to their first zero byte as UTF-8: the input as a
// file of this run read back, as the installation's "NewsService.json" (the news service's
// address and token) and as its article template "template.html", which a fixed detail answer
// is put into.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "news/NewsService.h"
#include "platform/codec.h"
#include "scratch_folder.h"
#include "sdk/util/JsonConvert.h"
#include "shell/TextFile.h"
#include "shell/ZRFuncApp.h"

namespace {

const Json::Value& DetailAnswer()
{
    static const Json::Value answer = ParseJsonText(
        LR"({"obj": {"content": "正文", "infoTitle": "标题", "disclaimer": "声明", "createTime": "2026-12-31 09:30:00"}})");
    return answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchInstallation installation("text-files");
    static zrfunc::CZRFuncApp app;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::wstring expected = platform::Utf8ToWide(input.substr(0, input.find('\0')));

    fuzzsupport::WriteFile(installation / "text.txt", input);
    if (zrfunc::ReadTextFile(fuzzsupport::WidePath(installation / "text.txt")) != expected) std::abort();

    fuzzsupport::WriteFile(installation / "Cfg" / "NewsService.json", input);
    zrfunc::LoadNewsServiceSettings(app);
    const zrfunc::NewsAddresses addresses = zrfunc::MakeNewsAddresses(app.newsAddress, app.newsToken);
    if (addresses.list.compare(0, app.newsAddress.size(), app.newsAddress) != 0) std::abort();

    fuzzsupport::WriteFile(installation / "Cfg" / "template.html", input);
    const std::wstring templateText = zrfunc::ReadNewsTemplate();
    if (templateText != expected) std::abort();
    // The answer's texts hold no part of the logo's placeholder, so none is left.
    const std::wstring page = zrfunc::MakeNewsDetailPage(templateText, DetailAnswer(), L"/opt/veko/Skin/Logo/NewsLogo.png");
    if (page.find(L"./logo.png") != std::wstring::npos) std::abort();
    return 0;
}
