#include "f10/F10Files.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "f10/F10Servers.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/xml/common_parser.h"

namespace zrfunc {

namespace {

bool F10FilesCodeIsSafe(const std::wstring& code)
{
    if (code.empty() || code.find(L"..") != std::wstring::npos) return false;
    for (const wchar_t c : code)
        if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

bool F10FilesSameLocalDate(std::time_t a, std::time_t b)
{
    std::tm first {};
    std::tm second {};
    if (!::localtime_r(&a, &first) || !::localtime_r(&b, &second)) return false;
    return first.tm_year == second.tm_year && first.tm_yday == second.tm_yday;
}

class F10TitleIndexReader : public Veko::Utility::CommonParser {
public:
    F10TitleIndexReader() { RefuseDoctype(true); }

    void OnStartElement(const std::wstring& name, const Veko::Utility::XmlAttributes& attributes, int line,
                        int column) override
    {
        CommonParser::OnStartElement(name, attributes, line, column);
        if (m_path == L"/Indexes/Index") {
            ++m_indexes;
            m_titled = false;
        } else if (m_path == L"/Indexes/Index/Title" && m_indexes <= F10TitleCount && !m_titled) {
            m_titled = true;
            m_inTitle = true;
            const auto id = attributes.find(L"ID");
            titles.push_back({ {}, id == attributes.end() ? 0 : static_cast<int>(std::wcstol(id->second.c_str(), nullptr, 10)) });
        }
    }
    void OnEndElement(const std::wstring& name, int line, int column) override
    {
        if (m_path == L"/Indexes/Index/Title") m_inTitle = false;
        CommonParser::OnEndElement(name, line, column);
    }
    void OnCharacterData(const std::wstring& text, int, int) override
    {
        if (!m_inTitle || m_path != L"/Indexes/Index/Title") return;
        std::wstring& title = titles.back().title;
        if (title.size() < F10TitleChars) title.append(text, 0, F10TitleChars - title.size());
    }

    std::vector<F10Title> titles;

private:
    std::size_t m_indexes { 0 };
    bool m_titled { false };
    bool m_inTitle { false };
};

class F10PageReader : public Veko::Utility::CommonParser {
public:
    F10PageReader() { RefuseDoctype(true); }

    void OnStartElement(const std::wstring& name, const Veko::Utility::XmlAttributes& attributes, int line,
                        int column) override
    {
        CommonParser::OnStartElement(name, attributes, line, column);
        if (m_path == L"/News/Content") m_inContent = !m_seen;
    }
    void OnEndElement(const std::wstring& name, int line, int column) override
    {
        if (m_path == L"/News/Content" && m_inContent) {
            m_inContent = false;
            m_seen = true;
        }
        CommonParser::OnEndElement(name, line, column);
    }
    void OnCharacterData(const std::wstring& text, int, int) override
    {
        if (m_inContent && m_path == L"/News/Content") content += text;
    }

    std::wstring content;

private:
    bool m_inContent { false };
    bool m_seen { false };
};

}  // namespace

std::wstring F10CacheFolder(std::int32_t marketId, const std::wstring& code)
{
    if (marketId < 0 || !F10FilesCodeIsSafe(code)) return {};
    if (!platform::IsSafeFileName(code)) return {};
    return ::GetRootFolder() + L"/Data/" + std::to_wstring(marketId) + L"/Base/" + code;
}

std::wstring F10FileName(std::optional<int> id)
{
    return id ? L"F10_" + std::to_wstring(*id) + L".ids" : std::wstring(L"F10_tit.ids");
}

bool IsF10FileFresh(const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path file = platform::ToFileSystemPath(path);
    if (!std::filesystem::is_regular_file(file, error)) return false;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return false;
    const auto system = std::chrono::file_clock::to_sys(written);
    return F10FilesSameLocalDate(std::chrono::system_clock::to_time_t(system), std::time(nullptr));
}

std::string F10PercentEncode(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '~') {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

std::string F10RequestPath(const F10ServerSettings& settings, const char* type, std::uint16_t market,
                           const std::wstring& code, std::optional<int> no)
{
    std::string path = "MsgClient//MsgWebClient.aspx?user=" + F10PercentEncode(platform::WideToAnsi(settings.user))
                       + "&license=" + F10PercentEncode(platform::WideToAnsi(settings.license)) + "&type="
                       + F10PercentEncode(type) + "&subtype=0&market=" + std::to_string(market)
                       + "&code=" + F10PercentEncode(platform::WideToAnsi(code));
    if (no) path += "&no=" + std::to_string(*no);
    return path;
}

// The installation's folders match either letter case ("Data", "data"), as every other access
// to the cache does.
std::wstring F10FilesOnDisk(const std::wstring& path) { return platform::Utf8ToWide(platform::ToFileSystemPath(path).string()); }

std::optional<std::vector<F10Title>> ReadF10TitleIndex(const std::wstring& path)
{
    F10TitleIndexReader reader;
    if (!reader.ParseFile(F10FilesOnDisk(path))) return std::nullopt;
    return std::move(reader.titles);
}

std::optional<std::wstring> ReadF10Page(const std::wstring& path)
{
    F10PageReader reader;
    if (!reader.ParseFile(F10FilesOnDisk(path))) return std::nullopt;
    return std::move(reader.content);
}

}  // namespace zrfunc
