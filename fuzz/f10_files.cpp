// The F10 pages' outside input: the information server's HTTP answer, received whole and in
// pieces of 1 to 16 bytes, into the cache file it replaces; the input as the two XML documents
// the server sends (the title index, a page); and as the installation's "F10Info.ini", whose
// values, with a code of the input, make a request path and a cache folder.
#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "f10/F10Files.h"
#include "f10/F10Servers.h"
#include "f10/HttpGetToFile.h"
#include "platform/codec.h"
#include "scratch_folder.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

constexpr std::string_view F10FuzzEarlier = "<Indexes/>";
constexpr std::size_t F10FuzzHeadLimit = 4095;
constexpr long long F10FuzzMaxLength = 16ll << 20;

std::string F10FuzzReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the fetch must leave: the body when the answer says " 200 OK" on its status line, gives
// a "Content-Length: " of 1 to the limit and brings that many bytes after a head that ends
// within the first 4095 bytes; nothing otherwise.
std::optional<std::string> F10FuzzExpectedBody(std::string_view answer)
{
    const std::size_t end = answer.find("\r\n\r\n");
    if (end == std::string_view::npos || end + 4 > F10FuzzHeadLimit) return std::nullopt;
    const std::string_view head = answer.substr(0, end);
    if (head.substr(0, head.find("\r\n")).find(" 200 OK") == std::string_view::npos) return std::nullopt;
    constexpr std::string_view name = "Content-Length: ";
    const std::size_t at = head.find(name);
    if (at == std::string_view::npos) return std::nullopt;
    long long length = 0;
    std::size_t i = at + name.size();
    if (i >= head.size() || head[i] < '0' || head[i] > '9') return std::nullopt;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) {
        length = length * 10 + (head[i] - '0');
        if (length > F10FuzzMaxLength) return std::nullopt;
    }
    const std::string_view body = answer.substr(end + 4);
    if (length == 0 || static_cast<long long>(body.size()) < length) return std::nullopt;
    return std::string(body.substr(0, static_cast<std::size_t>(length)));
}

// The answer received into a cache folder that holds an earlier file, `piece` bytes at most a
// call (0: as much as is asked). Afterwards the folder holds that one file: the body or the
// earlier bytes.
void F10FuzzFetch(const fuzzsupport::ScratchFolder& scratch, std::string_view answer, std::size_t piece)
{
    const std::filesystem::path folder = scratch / "Data" / "2000" / "Base" / "rb27";
    const std::filesystem::path file = folder / "F10_tit.ids";
    std::filesystem::remove_all(folder);
    fuzzsupport::WriteFile(file, F10FuzzEarlier);

    std::size_t at = 0;
    const bool fetched = zrfunc::HttpGetAnswerToFile(
        [&](char* into, std::size_t size) -> ssize_t {
            std::size_t give = std::min(size, answer.size() - at);
            if (piece > 0) give = std::min(give, piece);
            std::copy_n(answer.data() + at, give, into);
            at += give;
            return static_cast<ssize_t>(give);
        },
        fuzzsupport::WidePath(file));

    const std::optional<std::string> expected = F10FuzzExpectedBody(answer);
    if (fetched != expected.has_value()) std::abort();
    if (F10FuzzReadFile(file) != (expected ? *expected : std::string(F10FuzzEarlier))) std::abort();
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    if (entries != 1) std::abort();
}

void F10FuzzDocuments(const fuzzsupport::ScratchFolder& scratch, std::string_view input)
{
    const std::filesystem::path file = scratch / "F10_1.ids";
    fuzzsupport::WriteFile(file, input);
    if (const auto titles = zrfunc::ReadF10TitleIndex(fuzzsupport::WidePath(file))) {
        if (titles->size() > zrfunc::F10TitleCount) std::abort();
        for (const zrfunc::F10Title& title : *titles)
            if (title.title.size() > zrfunc::F10TitleChars) std::abort();
    }
    zrfunc::ReadF10Page(fuzzsupport::WidePath(file));
}

bool F10FuzzIsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
           || c == '~';
}

// Each value of the query is letters, digits, "-._~" and "%XX" only, so no value adds a
// parameter or reshapes the request line.
void F10FuzzCheckQuery(const std::string& path)
{
    const std::size_t query = path.find('?');
    if (query == std::string::npos) std::abort();
    std::size_t at = query + 1;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('&', at), path.size());
        const std::size_t equals = path.find('=', at);
        if (equals == std::string::npos || equals >= end) std::abort();
        for (std::size_t i = equals + 1; i < end; ++i) {
            if (F10FuzzIsUnreserved(path[i])) continue;
            if (path[i] != '%' || i + 2 >= end || !std::isxdigit(static_cast<unsigned char>(path[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(path[i + 2])))
                std::abort();
            i += 2;
        }
        at = end + 1;
    }
}

void F10FuzzSettings(const fuzzsupport::ScratchInstallation& installation, std::string_view input)
{
    fuzzsupport::WriteFile(installation / "Cfg" / "F10Info.ini", input);
    zrfunc::ResetF10ServerSettingsForTesting();
    if (zrfunc::LoadF10ServerSettings() != !input.empty()) std::abort();
    const zrfunc::F10ServerSettings& settings = zrfunc::GetF10ServerSettings();
    if (settings.address.size() > 19) std::abort();
    for (const auto& [market, f10Market] : settings.marketMap)
        if (f10Market == 0) std::abort();

    const std::wstring code = platform::Utf8ToWide(input.substr(0, std::min<std::size_t>(input.find('\n'), 40)));
    F10FuzzCheckQuery(zrfunc::F10RequestPath(settings, "idx", 2000, code, 7));
    // A cache folder is one safe name inside the market's "Base".
    for (const std::int32_t market : { 2000, 1000, -1 }) {
        const std::wstring folder = zrfunc::F10CacheFolder(market, code);
        if (folder.empty()) continue;
        const std::wstring base = ::GetRootFolder() + L"/Data/" + std::to_wstring(market) + L"/Base/";
        if (market < 0 || folder.compare(0, base.size(), base) != 0) std::abort();
        const std::wstring name = folder.substr(base.size());
        if (name.empty() || name == L"." || name.find_first_of(L"/\\") != std::wstring::npos || name.find(L"..") != std::wstring::npos)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchInstallation installation("f10-files");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    F10FuzzFetch(installation, input, 0);
    F10FuzzFetch(installation, input, 1 + (size % 16));
    F10FuzzDocuments(installation, input);
    F10FuzzSettings(installation, input);
    return 0;
}
