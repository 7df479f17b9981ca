#include "quotecom/parsers/data_parsers.h"

#include <cstring>
#include <limits>
#include <new>
#include <string_view>

#include "platform/codec.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/DataKey.h"

namespace Veko::QuoteCom {

using Veko::Utility::VirDate;

namespace {

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> DataService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

Veko::Utility::Handle<Veko::Interface::QuoteSubscribeSvcI> SubscribeService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
}

template <class T>
T Read(const void* value)
{
    T out;
    std::memcpy(&out, value, sizeof(T));
    return out;
}

// A resume member read as an integer; 0 when absent or not integral.
int ResumeInt(const Json::Value& resume, const wchar_t* name)
{
    const Json::Value& member = resume[name];
    return member.isInt() ? member.asInt() : 0;
}

// Where each main-fund field goes: the group and its member (0 first, 1 second, 2 third).
bool MainFundSlot(int id, int& group, int& member)
{
    if (id < 1100 || id > 1123) return false;
    const int n = id - 1100;
    // Fields 1100-1123 come in triples; the record keeps the triples of 1100, 1106, 1112, 1118
    // before those of 1103, 1109, 1115, 1121.
    const int triple = n / 3;
    group = triple % 2 == 0 ? triple / 2 : 4 + triple / 2;
    member = n % 3;
    return true;
}

}  // namespace

std::int64_t FieldInteger(const void* value, int type)
{
    switch (type) {
    case kTypeInt8: return Read<std::uint8_t>(value);
    case kTypeInt16: return Read<std::uint16_t>(value);
    case kTypeInt32:
    case kTypeFloat: return Read<std::int32_t>(value);
    case kTypeDouble: return Read<std::int64_t>(value);
    default: return 0;
    }
}

std::wstring FieldWideText(const void* value, int type)
{
    if (type != kTypeAnsiText) return {};
    return platform::GbkToWide(std::string_view(static_cast<const char*>(value)));
}

// ---- main fund ----

void DynMFDPParser::OnBegin()
{
    m_record = MainFundRecord {};
    m_market = -1;
    m_code.clear();
    m_date = m_time = 0;
}

void DynMFDPParser::OnField(int id, const void* value, int type)
{
    const std::int64_t number = FieldInteger(value, type);
    int group = 0, member = 0;
    switch (id) {
    case 10: m_code = FieldWideText(value, type); break;
    case 11:
        m_market = static_cast<int>(number);
        // Figures the record leaves out keep their stored values.
        if (m_data) {
            if (const auto stock = m_data->FindStock(m_market, m_code, Json::Value())) {
                std::uint8_t stored[MainFundRecord::Size] {};
                if (m_data->CopyItemDataByKind(1, *stock, stored, sizeof stored) == static_cast<int>(sizeof stored))
                    std::memcpy(&m_record, stored, sizeof stored);
            }
        }
        break;
    case 21: m_date = static_cast<std::int32_t>(number); break;
    case 22: m_time = static_cast<std::int32_t>(number); break;
    case 44: m_record.Value44 = static_cast<std::int32_t>(number); break;
    case 35: m_record.Value35 = number; break;
    default:
        if (!MainFundSlot(id, group, member)) break;
        MainFundGroup& g = m_record.Groups[group];
        if (member == 0)
            g.First = static_cast<std::int32_t>(number);
        else
            (member == 1 ? g.Second : g.Third) = number;
        break;
    }
}

void DynMFDPParser::OnEnd()
{
    if (m_date != 0 && m_time != 0)
        m_record.Stamp = VirDate(static_cast<unsigned>(m_date), static_cast<unsigned>(m_time / 1000));
}

int DynMFDPParser::Parse(const std::uint8_t* body, int length)
{
    m_data = DataService();
    if (!m_data) return 0;
    const auto data = m_data;
    const int decoded = DynPackageParser::Parse(body, length);
    m_data = {};
    if (decoded <= 0) return 0;
    const auto stock = data->FindStock(m_market, m_code, Json::Value());
    if (!stock) return 0;
    void* block = data->LockItemBlock(1, *stock);
    if (!block) return 0;
    std::memcpy(block, &m_record, sizeof m_record);
    data->UnlockItemBlock(1, *stock);
    if (const auto subscribe = SubscribeService()) {
        Json::Value flags(Json::objectValue);
        flags[L"IsMainFund"] = true;
        subscribe->PushQuote(*stock, flags, nullptr);
    }
    return 1;
}

// ---- name-table status ----

void NameTableStatusDPParser::OnBegin()
{
    m_fields = MarketStatusFields {};
    m_updateDate = m_updateTime = 0;
    m_checksum = 0;
}

void NameTableStatusDPParser::OnField(int id, const void* value, int type)
{
    const int number = static_cast<int>(FieldInteger(value, type));
    if (m_fields.Take(id, number)) return;
    switch (id) {
    case 21: m_updateDate = number; break;
    case 22: m_updateTime = number; break;
    case 100: m_checksum = static_cast<std::uint16_t>(number); break;
    default: break;
    }
}

void NameTableStatusDPParser::OnEnd()
{
    const auto data = DataService();
    if (!data) return;
    m_fields.SetClock(*data);
    const auto found = data->GetMarketData(m_fields.market);
    if (!found) return;
    BaseMarketData market = *found;
    // A re-initialisation this record asks for is not cancelled by its own name-table check.
    const bool reinitialise = m_fields.Apply(market, L"市场状态变更导致重新初始化2|");

    const Json::Value resume = data->GetMarketResume(m_fields.market);
    if (resume.isObject() && resume[L"CheckSum"].isInt() && resume[L"CheckSum"].asInt() == m_checksum) {
        const int storedDate = ResumeInt(resume, L"UpdateDate"), storedTime = ResumeInt(resume, L"UpdateTime");
        bool current = storedDate == m_updateDate && storedTime == m_updateTime;
        if (!current) {
            const std::int64_t local = VirDate(static_cast<unsigned>(m_updateDate), static_cast<unsigned>(m_updateTime)).ToTime64();
            const std::int64_t stored = VirDate(static_cast<unsigned>(storedDate), static_cast<unsigned>(storedTime)).ToTime64();
            // Stamps out of range give -1 and prove nothing.
            current = local >= 0 && stored >= 0 && (local > stored ? local - stored : stored - local) <= kStampWindowSeconds;
        }
        if (current && !reinitialise) market.InitState = 2;
    }

    data->SetMarketData(market);
}

// ---- price-volume distribution ----

void PriceAndVolDPParser::OnBegin()
{
    m_market = -1;
    m_code.clear();
    m_count = 0;
    m_arrayDone = false;
    m_current = nullptr;
}

void PriceAndVolDPParser::OnField(int id, const void* value, int type)
{
    if (id == 10)
        m_code = FieldWideText(value, type);
    else if (id == 11)
        m_market = static_cast<int>(FieldInteger(value, type));
}

void PriceAndVolDPParser::OnArrayBegin(const std::wstring&, int count)
{
    // A forged negative count holds no records.
    m_count = count > 0 ? count : 0;
}

void PriceAndVolDPParser::OnRecordBegin(int index, const std::wstring&)
{
    m_current = nullptr;
    if (!m_records || index < 0 || static_cast<std::size_t>(index) >= m_records->size()) return;
    m_current = &(*m_records)[static_cast<std::size_t>(index)];
    *m_current = PriceVolumeRecord {};
}

void PriceAndVolDPParser::OnRecordField(int, const std::wstring&, int id, const void* value, int type)
{
    if (!m_current) return;
    const std::int64_t number = FieldInteger(value, type);
    switch (id) {
    case 29: m_current->Price = static_cast<std::int32_t>(number); break;
    case 66: m_current->BuyVolume = number; break;
    case 67: m_current->SellVolume = number; break;
    case 68: m_current->Reserved1 = number; break;
    case 69: m_current->Reserved2 = number; break;
    default: break;
    }
}

void PriceAndVolDPParser::OnArrayEnd(const std::wstring&)
{
    m_arrayDone = true;
}

int PriceAndVolDPParser::Parse(const std::uint8_t* body, int length)
{
    const auto data = DataService();
    if (!data) return 0;
    // The first walk only counts, so the records are allocated once at their announced size.
    if (!Walk(body, length, true)) return 0;
    std::vector<PriceVolumeRecord> records;
    if (m_count > 0) {
        if (m_count > std::numeric_limits<std::int32_t>::max() / static_cast<int>(PriceVolumeRecord::Size)) return 0;
        try {
            records.resize(static_cast<std::size_t>(m_count));
        } catch (const std::bad_alloc&) {
            return 0;
        }
        m_records = &records;
        const bool walked = Walk(body, length, false);
        m_records = nullptr;
        m_current = nullptr;
        // Records the packet does not hold are never merged as zeros.
        if (!walked || !m_arrayDone) return 0;
    }
    const auto stock = data->FindStock(m_market, m_code, Json::Value());
    if (!stock) return 0;
    Veko::DataKey key;
    key.Stock = *stock;
    key.DataType = L"PriceVolumeDistribution";
    const auto count = static_cast<std::int32_t>(records.size());
    data->MergeSeriesData(key, records.empty() ? nullptr : records.data(),
                          count * static_cast<std::int32_t>(PriceVolumeRecord::Size), count, 1);
    if (const auto subscribe = SubscribeService()) subscribe->PushRequestData(key, Json::Value());
    return count;
}

}  // namespace Veko::QuoteCom
