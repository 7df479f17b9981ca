#include "tables/TableParsers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <cwchar>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/codec.h"
#include "platform/crt.h"
#include "tables/MarketTable.h"

namespace Veko {

using namespace std::string_view_literals;

namespace {

std::atomic<unsigned> g_itemsRead { 0 };
std::atomic<void (*)()> g_yield { nullptr };

void SleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// Attribute names made into map keys once, so that a look-up builds no string.
namespace Key {
const std::wstring AskBidCount = L"AskBidCount";
const std::wstring Begin = L"Begin";
const std::wstring End = L"End";
const std::wstring EndTime = L"EndTime";
const std::wstring Flag = L"Flag";
const std::wstring ID = L"ID";
const std::wstring StartTime = L"StartTime";
const std::wstring TimeZone = L"TimeZone";
const std::wstring Version = L"Version";
}  // namespace Key

// The attribute's text, empty when absent; valid while the attributes are.
const wchar_t* Attribute(const Utility::XmlAttributes& attributes, const std::wstring& name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? L"" : found->second.c_str();
}

int IntAttribute(const Utility::XmlAttributes& attributes, const std::wstring& name)
{
    return _wtoi(Attribute(attributes, name));
}

// _wtoi's value of a UTF-8 text. Plain digits, all a name table writes, are read here; the rest
// goes to _wtoi.
int IntText(std::string_view text)
{
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    // Nine digits cannot overflow.
    if (text.size() == first || text.size() - first > 9) return _wtoi(platform::Utf8ToWide(text).c_str());
    int value = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return _wtoi(platform::Utf8ToWide(text).c_str());
        value = value * 10 + (c - '0');
    }
    return first ? -value : value;
}

// Whether the NUL-terminated `text` is `literal`; reads no further than the first difference.
bool Is(const char* text, std::string_view literal)
{
    for (const char c : literal) {
        if (*text++ != c) return false;
    }
    return *text == '\0';
}

// The value of the attribute `name` among Expat's name and value pairs; null when absent.
const char* Utf8Attribute(const char** attributes, std::string_view name)
{
    for (const char** a = attributes; a[0]; a += 2) {
        if (Is(a[0], name)) return a[1];
    }
    return nullptr;
}

int IntUtf8Attribute(const char** attributes, std::string_view name)
{
    const char* value = Utf8Attribute(attributes, name);
    return value ? IntText(value) : 0;
}

// The path of the element's parent while the element itself is open; valid until the path changes.
std::wstring_view ParentPath(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring_view() : std::wstring_view(path).substr(0, slash);
}

bool IsVersionedRoot(const std::wstring& path, const std::wstring& name, const Utility::XmlAttributes& attributes)
{
    return path.empty() && name == L"Root" && std::wcscmp(Attribute(attributes, Key::Version), L"1.1") == 0;
}

// A UTF-8 number as _wtof reads it. Plain decimals of up to 15 digits, all a name table writes, are
// read here: the digits as an integer below 2^53 and an exact power of ten of at most 22 make
// one correctly rounded division, which is what a correct reader gives. The rest goes to _wtof.
double RealText(std::string_view text)
{
    static constexpr double Powers[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    const auto general = [text] { return _wtof(platform::Utf8ToWide(text).c_str()); };
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (std::size_t i = first; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15) return general();
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            decimals += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return general();
        }
    }
    if (count == 0) return general();
    const double value = static_cast<double>(digits) / Powers[decimals];
    return first ? -value : value;
}

}  // namespace

void SetNameTableYield(void (*yield)()) { g_yield = yield; }

void MarketDataXMLParser::OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line,
                                         int column)
{
    if (m_path.empty()) m_versionOk = IsVersionedRoot(m_path, name, attributes);
    CommonParser::OnStartElement(name, attributes, line, column);
    const std::wstring_view parent = ParentPath(m_path);
    if (!m_versionOk) return;
    if (name == L"Name" || name == L"Code") m_text.clear();

    if (parent == L"/Root/Markets" && name == L"Market") {
        const int id = IntAttribute(attributes, Key::ID);
        m_market = m_table.FindMarket(id);
        if (m_market) return;
        MarketRecord record;
        record.Base.MarketID = id;
        record.Base.StartTime = IntAttribute(attributes, Key::StartTime);
        record.Base.EndTime = IntAttribute(attributes, Key::EndTime);
        record.Base.TimeZone = IntAttribute(attributes, Key::TimeZone);
        record.Base.Status = -1;
        record.Base.InitState = 0;
        m_market = m_table.GetMarketAt(m_table.AddMarket(std::move(record)));
        return;
    }
    if (!m_market) return;
    if (parent == L"/Root/Markets/Market/Groups" && name == L"Group") {
        m_inGroup = true;
        m_groupId = IntAttribute(attributes, Key::ID);
        m_group = MarketGroup();
        m_group.AskBidCount = IntAttribute(attributes, Key::AskBidCount);
        m_group.Flag = IntAttribute(attributes, Key::Flag);
        return;
    }
    if (m_inGroup && parent == L"/Root/Markets/Market/Groups/Group/TradeFields" && name == L"TradeField") {
        m_group.TradeBegins.push_back(IntAttribute(attributes, Key::Begin));
        m_group.TradeEnds.push_back(IntAttribute(attributes, Key::End));
    }
}

void MarketDataXMLParser::OnEndElement(const std::wstring& name, int line, int column)
{
    // Popping only shortens the path, so the parent's characters stay where they are.
    const std::wstring_view parent = ParentPath(m_path);
    CommonParser::OnEndElement(name, line, column);
    if (!m_versionOk || !m_market) return;
    if (parent == L"/Root/Markets/Market") {
        if (name == L"Name") {
            m_market->Base.Name = m_text;
        } else if (name == L"Code") {
            const std::wstring previous = std::exchange(m_market->Base.Code, m_text);
            m_table.IndexMarketCode(*m_market, previous);
        }
    } else if (m_inGroup && parent == L"/Root/Markets/Market/Groups/Group") {
        if (name == L"Name") m_group.Name = m_text;
        if (name == L"Code") m_group.Code = m_text;
    } else if (m_inGroup && parent == L"/Root/Markets/Market/Groups" && name == L"Group") {
        m_market->SetGroup(m_groupId, m_group);
        m_inGroup = false;
    } else if (parent == L"/Root/Markets" && name == L"Market") {
        m_market = nullptr;
        m_inGroup = false;
    }
}

void MarketDataXMLParser::OnCharacterData(const std::wstring& text, int, int) { m_text += text; }

void ItemDataXMLParser::ResetItem()
{
    // The table took the last item's texts over; what is left is assigned afresh.
    static const BaseItemData Fresh;
    m_item = Fresh;
}

void ItemDataXMLParser::AddAlias(const char* name)
{
    Utility::AssignUtf8(m_aliasName, name);
    // A repeated name keeps its last text.
    Utility::AssignUtf8(m_item.AliasName[m_aliasName], m_text);
}

void ItemDataXMLParser::EnterElement(const char* name)
{
    static constexpr std::string_view Chain[] { "Root"sv, "Stocks"sv, "Stock"sv, "AliasName"sv };
    if (m_beyond == 0 && m_matched < static_cast<int>(std::size(Chain)) && Is(name, Chain[m_matched]))
        ++m_matched;
    else
        ++m_beyond;
}

void ItemDataXMLParser::LeaveElement()
{
    // An end with nothing open changes nothing.
    if (m_beyond > 0) --m_beyond;
    else if (m_matched > 0) --m_matched;
}

void ItemDataXMLParser::OnStartElementUtf8(const char* name, const char** attributes)
{
    // The place is still the parent's.
    switch (CurrentPlace()) {
    case InStock:
        m_text.clear();
        m_keepText = true;
        if (Is(name, "Parameter"sv)) ReadParameter(attributes);
        else if (Is(name, "AliasName"sv)) m_item.AliasName.clear();
        break;
    case InAliases:
        m_text.clear();
        m_keepText = true;
        break;
    case InStocks:
        if (!Is(name, "Stock"sv)) break;
        ResetItem();
        m_item.GroupID = IntUtf8Attribute(attributes, "GroupID"sv);
        m_item.CheckSum = IntUtf8Attribute(attributes, "CheckSum"sv);
        break;
    case InRoot:
        if (Is(name, "Stocks"sv)) {
            // Read wide so that a count past the int range does not wrap.
            const char* text = Utf8Attribute(attributes, "Count"sv);
            const long long count = text ? _wtoi64(platform::Utf8ToWide(text).c_str()) : 0;
            if (count > 0) m_market.ReserveItems(static_cast<int>(std::min<long long>(count, MaxReservedItems)));
        }
        break;
    default:
        break;
    }
    EnterElement(name);
}

void ItemDataXMLParser::ReadParameter(const char** attributes)
{
    // An absent attribute reads 0. One pass over the attributes instead of a look-up for each.
    m_item.PriceRate = 0;
    m_item.Deci = 0;
    m_item.ContractMultiple = 0;
    m_item.MinTradeUnit = 0;
    m_item.PriceMovement = 0;
    m_item.VolShowUnit = 0;
    for (const char** a = attributes; a[0]; a += 2) {
        const char* key = a[0];
        const char* value = a[1];
        if (Is(key, "PriceRate"sv)) m_item.PriceRate = IntText(value);
        else if (Is(key, "Deci"sv)) m_item.Deci = IntText(value);
        else if (Is(key, "ContractMultiple"sv)) m_item.ContractMultiple = RealText(value);
        else if (Is(key, "MinTradeUnit"sv)) m_item.MinTradeUnit = IntText(value);
        else if (Is(key, "PriceMovement"sv)) m_item.PriceMovement = RealText(value);
        else if (Is(key, "VolShowUnit"sv)) m_item.VolShowUnit = IntText(value);
    }
}

void ItemDataXMLParser::OnEndElementUtf8(const char* name)
{
    LeaveElement();
    // The place is the parent's from here on.
    switch (CurrentPlace()) {
    case InStock:
        // Text between an item's elements is never read.
        m_keepText = false;
        if (Is(name, "Name"sv)) Utility::AssignUtf8(m_item.Name, m_text);
        else if (Is(name, "VKCode"sv)) Utility::AssignUtf8(m_item.VKCode, m_text);
        else if (Is(name, "BRCode"sv)) Utility::AssignUtf8(m_item.BRCode, m_text);
        else if (Is(name, "Variety"sv)) Utility::AssignUtf8(m_item.Variety, m_text);
        else if (Is(name, "ExpireMonth"sv)) m_item.ExpireMonth = IntText(m_text);
        break;
    case InAliases:
        m_keepText = false;
        AddAlias(name);
        break;
    case InStocks:
        if (Is(name, "Stock"sv)) CommitItem();
        break;
    default:
        break;
    }
}

bool ItemDataXMLParser::ReadFile(const std::wstring& path)
{
    const bool ok = ParseFile(path);
    AddPendingItems();
    return ok;
}

void ItemDataXMLParser::CommitItem()
{
    m_item.MarketID = m_market.Base.MarketID;
    m_pending.push_back(std::move(m_item));
    if (++g_itemsRead % 200 == 0) {
        AddPendingItems();
        auto* yield = g_yield.load();
        (yield ? yield : SleepOneMillisecond)();
    }
}

void ItemDataXMLParser::AddPendingItems()
{
    // A name table brings no quotes: every item starts from the same cleared block.
    static const DynItemData NoQuote;
    for (BaseItemData& item : m_pending) m_market.AddItem(std::move(item), NoQuote);
    m_pending.clear();
}

void ItemDataXMLParser::OnCharacterDataUtf8(const char* text, int length)
{
    if (m_keepText) m_text.append(text, static_cast<std::size_t>(length));
}

void ResumeXMLParser::OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line,
                                     int column)
{
    if (m_path.empty()) m_versionOk = IsVersionedRoot(m_path, name, attributes);
    CommonParser::OnStartElement(name, attributes, line, column);
    const std::wstring_view parent = ParentPath(m_path);
    if (!m_versionOk) return;
    if (parent == L"/Root" && name == L"Info") {
        for (const auto& [key, value] : attributes) m_result[key] = value;
    } else if (parent == L"/Root/Info") {
        m_text.clear();
    }
}

void ResumeXMLParser::OnEndElement(const std::wstring& name, int line, int column)
{
    // Popping only shortens the path, so the parent's characters stay where they are.
    const std::wstring_view parent = ParentPath(m_path);
    CommonParser::OnEndElement(name, line, column);
    if (!m_versionOk || parent != L"/Root/Info") return;
    if (name == L"UpdateDate" || name == L"UpdateTime" || name == L"CheckSum")
        m_result[name] = _wtoi(m_text.c_str());
    else
        m_result[name] = m_text;
}

void ResumeXMLParser::OnCharacterData(const std::wstring& text, int, int) { m_text += text; }

}  // namespace Veko
