#include "tables/TableParsers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

#include "platform/crt.h"
#include "tables/MarketTable.h"

namespace Veko {

namespace {

std::atomic<unsigned> g_itemsRead { 0 };
std::atomic<void (*)()> g_yield { nullptr };

void SleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

std::wstring Attribute(const Utility::XmlAttributes& attributes, const wchar_t* name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::wstring() : found->second;
}

int IntAttribute(const Utility::XmlAttributes& attributes, const wchar_t* name)
{
    return _wtoi(Attribute(attributes, name).c_str());
}

double RealAttribute(const Utility::XmlAttributes& attributes, const wchar_t* name)
{
    return _wtof(Attribute(attributes, name).c_str());
}

// The path of the element's parent while the element itself is open; valid until the path changes.
std::wstring_view ParentPath(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring_view() : std::wstring_view(path).substr(0, slash);
}

bool IsVersionedRoot(const std::wstring& path, const std::wstring& name, const Utility::XmlAttributes& attributes)
{
    return path.empty() && name == L"Root" && Attribute(attributes, L"Version") == L"1.1";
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
        const int id = IntAttribute(attributes, L"ID");
        m_market = m_table.FindMarket(id);
        if (m_market) return;
        MarketRecord record;
        record.Base.MarketID = id;
        record.Base.StartTime = IntAttribute(attributes, L"StartTime");
        record.Base.EndTime = IntAttribute(attributes, L"EndTime");
        record.Base.TimeZone = IntAttribute(attributes, L"TimeZone");
        record.Base.Status = -1;
        record.Base.InitState = 0;
        m_market = m_table.GetMarketAt(m_table.AddMarket(std::move(record)));
        return;
    }
    if (!m_market) return;
    if (parent == L"/Root/Markets/Market/Groups" && name == L"Group") {
        m_inGroup = true;
        m_groupId = IntAttribute(attributes, L"ID");
        m_group = MarketGroup();
        m_group.AskBidCount = IntAttribute(attributes, L"AskBidCount");
        m_group.Flag = IntAttribute(attributes, L"Flag");
        return;
    }
    if (m_inGroup && parent == L"/Root/Markets/Market/Groups/Group/TradeFields" && name == L"TradeField") {
        m_group.TradeBegins.push_back(IntAttribute(attributes, L"Begin"));
        m_group.TradeEnds.push_back(IntAttribute(attributes, L"End"));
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
            m_market->Base.Code = m_text;
            m_table.IndexMarketCode(*m_market);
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

void ItemDataXMLParser::OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line,
                                       int column)
{
    CommonParser::OnStartElement(name, attributes, line, column);
    const std::wstring_view parent = ParentPath(m_path);
    if (parent == L"/Root" && name == L"Stocks") {
        // Read wide so that a count past the int range does not wrap.
        const long long count = _wtoi64(Attribute(attributes, L"Count").c_str());
        if (count > 0) m_market.ReserveItems(static_cast<int>(std::min<long long>(count, MaxReservedItems)));
        return;
    }
    if (parent == L"/Root/Stocks" && name == L"Stock") {
        m_inStock = true;
        m_item = BaseItemData();
        m_item.GroupID = IntAttribute(attributes, L"GroupID");
        m_item.CheckSum = IntAttribute(attributes, L"CheckSum");
        return;
    }
    if (!m_inStock) return;
    if (parent == L"/Root/Stocks/Stock") {
        m_text.clear();
        if (name == L"Parameter") {
            m_item.PriceRate = IntAttribute(attributes, L"PriceRate");
            m_item.Deci = IntAttribute(attributes, L"Deci");
            m_item.ContractMultiple = RealAttribute(attributes, L"ContractMultiple");
            m_item.MinTradeUnit = IntAttribute(attributes, L"MinTradeUnit");
            m_item.PriceMovement = RealAttribute(attributes, L"PriceMovement");
            m_item.VolShowUnit = IntAttribute(attributes, L"VolShowUnit");
        } else if (name == L"AliasName") {
            m_item.AliasName.clear();
        }
    } else if (parent == L"/Root/Stocks/Stock/AliasName") {
        m_text.clear();
    }
}

void ItemDataXMLParser::OnEndElement(const std::wstring& name, int line, int column)
{
    // Popping only shortens the path, so the parent's characters stay where they are.
    const std::wstring_view parent = ParentPath(m_path);
    CommonParser::OnEndElement(name, line, column);
    if (!m_inStock) return;
    if (parent == L"/Root/Stocks/Stock") {
        if (name == L"Name") m_item.Name = m_text;
        else if (name == L"VKCode") m_item.VKCode = m_text;
        else if (name == L"BRCode") m_item.BRCode = m_text;
        else if (name == L"Variety") m_item.Variety = m_text;
        else if (name == L"ExpireMonth") m_item.ExpireMonth = _wtoi(m_text.c_str());
    } else if (parent == L"/Root/Stocks/Stock/AliasName") {
        m_item.AliasName[name] = m_text;
    } else if (parent == L"/Root/Stocks" && name == L"Stock") {
        m_inStock = false;
        m_item.MarketID = m_market.Base.MarketID;
        m_market.AddItem(m_item, DynItemData());
        if (++g_itemsRead % 200 == 0) {
            auto* yield = g_yield.load();
            (yield ? yield : SleepOneMillisecond)();
        }
    }
}

void ItemDataXMLParser::OnCharacterData(const std::wstring& text, int, int) { m_text += text; }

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
