#include "manage/search/SearchCategoryFile.h"

#include <fstream>
#include <iterator>

#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/paths.h"

namespace zrmanage {

namespace {

constexpr std::size_t CsvFieldLimit = 63;
constexpr const wchar_t* OtherMarketsWord = L"other";

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The word "other", also as the last field of its line, whose line break it keeps.
bool IsOtherMarketsWord(std::wstring_view field)
{
    while (!field.empty() && (field.back() == L'\r' || field.back() == L'\n')) field.remove_suffix(1);
    return field == OtherMarketsWord;
}

// The fields of a "合约" line: market numbers, and where "other" stands.
void ReadContractFields(std::wstring_view fields, SearchCategory& category)
{
    std::vector<std::int32_t> numbers;
    std::wstring field;
    while (const auto rest = SplitNextToken(fields, field, CategoryFieldRoom, L',')) {
        fields = *rest;
        if (field.empty()) continue;
        if (IsOtherMarketsWord(field))
            category.OtherMarkets.push_back(numbers.size());
        else
            numbers.push_back(ReadCategoryNumber(field));
    }
    category.Numbers = std::move(numbers);
}

// A "交易合约" line: field 1 the account kind, fields 2 to n the contracts' markets.
void ReadTradeContractFields(std::wstring_view fields, SearchCategory& category)
{
    std::wstring field;
    GetCsvField(fields, field, 1);
    category.KeyText = SearchText(field, CategoryLabelLimit);
    std::vector<std::int32_t> numbers;
    const std::size_t count = CountCsvFields(fields);
    for (std::size_t n = 2; n <= count; ++n) {
        GetCsvField(fields, field, n);
        if (!field.empty()) numbers.push_back(ReadCategoryNumber(field));
    }
    category.Numbers = std::move(numbers);
}

// A "热点排名" line: field 1 its number, field 2 its key text.
void ReadRankingFields(std::wstring_view fields, SearchCategory& category)
{
    std::wstring first, second;
    if (const auto rest = SplitNextToken(fields, first, CategoryFieldRoom, L','))
        SplitNextToken(*rest, second, CategoryFieldRoom, L',');
    category.KeyText = SearchText(second, CategoryLabelLimit);
    category.Numbers = std::vector<std::int32_t> { ReadCategoryNumber(first) };
}

}  // namespace

std::wstring CategoryFilePath() { return platform::JoinPath(platform::GetProgramFolder(), L"..\\cfg\\UICfg\\SearchSvc.ini"); }

SearchCategories LoadCategoryFile(const std::wstring& path)
{
    std::ifstream in(platform::ToFileSystemPath(path), std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadCategoryBytes(bytes);
}

SearchCategories ReadCategoryBytes(std::string_view bytes)
{
    SearchCategories categories;
    for (const std::wstring& line : SplitCategoryLines(bytes)) {
        if (auto category = ReadCategoryLine(line)) categories.push_back(std::move(*category));
    }
    return categories;
}

std::vector<std::wstring> SplitCategoryLines(std::string_view bytes)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    std::vector<std::wstring> lines;
    for (std::size_t start = 0; start < units.size();) {
        std::size_t end = start;
        while (end < units.size() && end - start < CategoryReadUnits) {
            if (units[end++] == u'\n') break;
        }
        // A part that would end inside a surrogate pair leaves the pair to the next one.
        if (end - start == CategoryReadUnits && end < units.size() && IsHighSurrogate(units[end - 1])) --end;
        std::wstring line = platform::Utf16ToWide(std::u16string_view(units).substr(start, end - start));
        start = end;
        // The text stops at a NUL, as the read's zero-terminated text does.
        line = SearchText(line, line.size());
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<SearchCategory> ReadCategoryLine(const std::wstring& line)
{
    std::wstring label;
    const auto fields = SplitNextToken(line, label, CategoryLabelRoom, L'-');
    if (!fields) return std::nullopt;
    SearchCategory category;
    category.Label = SearchText(label, CategoryLabelLimit);
    if (BeginsWith(label, L"最近选中")) {
        category.Category = L"最近选中";
        category.KeyText = L"Code";
    } else if (BeginsWith(label, L"热点排名")) {
        category.Category = L"热点排名";
        ReadRankingFields(*fields, category);
    } else if (BeginsWith(label, L"指标")) {
        category.Category = L"QueryIndex";
        category.KeyText = L"Index";
    } else if (BeginsWith(label, L"合约")) {
        category.Category = L"合约";
        category.KeyText = L"Code";
        ReadContractFields(*fields, category);
    } else if (BeginsWith(label, L"交易合约")) {
        category.Category = L"交易合约";
        ReadTradeContractFields(*fields, category);
    } else if (BeginsWith(label, L"板块")) {
        category.Category = L"板块";
    } else if (BeginsWith(label, L"页面")) {
        category.Category = L"页面";
    } else if (BeginsWith(label, L"快捷键")) {
        category.Category = L"快捷键";
        category.KeyText = L"Shortcut";
    } else {
        return std::nullopt;
    }
    return category;
}

std::optional<std::wstring_view> SplitNextToken(std::wstring_view text, std::wstring& out, std::size_t limit,
                                                wchar_t separator)
{
    out.clear();
    if (text.empty()) return std::nullopt;
    const std::size_t at = text.find(separator);
    const std::wstring_view token = text.substr(0, at);
    if (token.size() >= limit) return std::nullopt;
    out.assign(token);
    return at == std::wstring_view::npos ? text.substr(text.size()) : text.substr(at + 1);
}

void GetCsvField(std::wstring_view text, std::wstring& out, std::size_t n)
{
    out.clear();
    if (n == 0) return;
    for (std::size_t field = 1;; ++field) {
        const std::size_t at = text.find(L',');
        if (field == n) {
            out = SearchText(text.substr(0, at), CsvFieldLimit);
            return;
        }
        if (at == std::wstring_view::npos) return;
        text.remove_prefix(at + 1);
    }
}

std::size_t CountCsvFields(std::wstring_view text)
{
    if (text.empty()) return 0;
    std::size_t commas = 0;
    for (std::size_t i = 1; i < text.size(); ++i) commas += text[i] == L',';
    return commas + 1 - (text.back() == L',' ? 1 : 0);
}

std::int32_t ReadCategoryNumber(const std::wstring& text) { return _wtoi(text.c_str()); }

}  // namespace zrmanage
