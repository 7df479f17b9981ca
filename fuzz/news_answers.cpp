// The news service's answers as the server sends them: the bytes decoded as JSON, a list
// answer filled into the news list (without its window) for the flash type and another, and a
// detail answer put into the shipped article template.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "news/CURLRequest.h"
#include "news/NewsInfoListBox.h"
#include "news/NewsService.h"
#include "platform/codec.h"

namespace {

const std::wstring& Template()
{
    static const std::wstring text = [] {
        std::ifstream file(VEKO_NEWS_TEMPLATE, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return platform::Utf8ToWide(bytes.str());
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zrfunc::CURLRequest record;
    record.answer.assign(reinterpret_cast<const char*>(data), size);
    const Json::Value answer = zrfunc::NewsAnswerJson(record);
    for (const wchar_t* kind : { zrfunc::NewsFlashType, L"001" }) {
        zrfunc::CNewsInfoListBox list;
        std::map<int, Json::Value> rows;
        zrfunc::FillNewsList(list, rows, answer, kind);
    }
    const std::wstring page = zrfunc::MakeNewsDetailPage(Template(), answer, L"/opt/veko/Skin/Logo/NewsLogo.png");
    if (page.size() < Template().size() / 2) std::abort();  // the template's own text stays
    return 0;
}
