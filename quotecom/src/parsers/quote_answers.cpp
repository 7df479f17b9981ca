/*
 * Decodes real-time quotes, index figures, extended data and weight data, and supplies the field
 * readers that turn a typed wire value into a number or text. For the two quote kinds the walk
 * starts from the stored block, overlays the fields the answer carries, and then compares the
 * result with the stored block to set the change flags. The block is written back under the
 * service's lock and pushed to subscribers afterwards. Extended data is kept as JSON keyed by
 * field id, from which the weight parser stores the first array. The stock is found by market and
 * code, and without one nothing is stored or pushed.
 */
#include "quotecom/parsers/quote_answers.h"

#include <cstring>
#include <string_view>

#include "answer_services.h"
#include "platform/codec.h"
#include "quotecom/parsers/data_parsers.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/VirDate.h"

namespace Veko::QuoteCom {

using Veko::Interface::BaseQuoteDataSvcI;
using Veko::Utility::Handle;
using namespace Answers;

// The quote block is copied whole into the table and into pushes.
static_assert(sizeof(DynItemData) == 960);

namespace {

// What an answer changed against the stored block.
struct QuoteChange {
    // Set when the last close or last clear differs, and for real-time quotes also when the open
    // does.
    bool IsNewStatic { false };
    // Set when the volume has grown or the latest price has moved.
    bool IsNewTick { false };
    // Set by a new tick or by a change in the order book, so IsNewTick implies it.
    bool IsNewQuote { false };
};

// Copies the bytes because a field may sit at any offset, where a direct typed read could be
// misaligned. The caller must have matched T to the field's type, as sizeof(T) bytes are read.
template <class T>
T Read(const void* value)
{
    T out;
    std::memcpy(&out, value, sizeof(T));
    return out;
}

// Bytes of a fixed-size field; texts and unknown types take none here.
std::size_t FixedSize(int type)
{
    switch (type) {
    case kTypeInt8: return 1;
    case kTypeInt16: return 2;
    case kTypeInt32:
    case kTypeFloat: return 4;
    case kTypeDouble: return 8;
    default: return 0;
    }
}

Veko::Utility::VirDate ToVirDate(const DynItemData::Time& t)
{
    // The constructor takes whole seconds, so the milliseconds are set separately.
    Veko::Utility::VirDate date(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
    date.Millisecond = t.Millisecond;
    return date;
}

// Members compared one by one, so padding never counts as a change.
template <class T>
bool Differs(const T& a, const T& b)
{
    // This compares bits, not values: 0.0 and -0.0 differ, while a NaN equals another with the
    // same bits.
    return std::memcmp(&a, &b, sizeof(T)) != 0;
}

bool BookDiffers(const DynItemData& a, const DynItemData& b)
{
    for (int i = 0; i < DynItemData::LevelCount; ++i) {
        const DynItemData::Level& x = a.Levels[i];
        const DynItemData::Level& y = b.Levels[i];
        if (Differs(x.BidPrice, y.BidPrice) || Differs(x.BidVolume, y.BidVolume) || Differs(x.AskPrice, y.AskPrice)
            || Differs(x.AskVolume, y.AskVolume))
            return true;
    }
    return false;
}

// Flags of the answer against the stored block; a new tick also fills the tick differences.
QuoteChange Compare(DynItemData& record, const DynItemData& old, bool withOpen)
{
    // The comparison is exact for prices. Without a new tick, the tick differences in the record
    // stay as they were loaded from the stored block.
    QuoteChange change;
    change.IsNewStatic = record.LastClear != old.LastClear || record.LastClose != old.LastClose
                         || (withOpen && record.Open != old.Open);
    // A falling volume alone is no tick: 1000 to 1200 counts, 1200 to 1000 at the same price does
    // not. The small margin absorbs rounding in the doubles.
    change.IsNewTick = record.Volume - old.Volume > 1e-12 || record.Now != old.Now;
    if (change.IsNewTick) {
        // The tick's share is the difference of two running totals: a turnover going from 5000 to
        // 5200 gives 200.
        record.TickTurnover = record.Turnover - old.Turnover;
        record.TickAmountChange = record.Amount - old.Amount;
    }
    // The book is compared only when there is no new tick, since a tick already settles the flag.
    change.IsNewQuote = change.IsNewTick || BookDiffers(record, old);
    return change;
}

// The previous snapshots move down one place; the stored block becomes the newest.
void ShiftSnapshots(DynItemData& record, const DynItemData& old)
{
    // Place 0 is the newest, and the oldest snapshot drops off the end. Reading from the separate
    // old block means no entry is overwritten before it is copied.
    for (int i = DynItemData::SnapshotCount - 1; i > 0; --i) record.Snapshots[i] = old.Snapshots[i - 1];
    DynItemData::Snapshot& first = record.Snapshots[0];
    // Only the best bid and ask, level 0, go into a snapshot.
    first.Now = old.Now;
    first.Volume = old.Volume;
    first.BidPrice = old.Levels[0].BidPrice;
    first.BidVolume = old.Levels[0].BidVolume;
    first.AskPrice = old.Levels[0].AskPrice;
    first.AskVolume = old.Levels[0].AskVolume;
    first.UpdateTime = old.UpdateTime;
}

void Push(const Veko::STKPTR& stock, const QuoteChange& change, const DynItemData& record)
{
    const auto subscribe = SubscribeService();
    // Without a subscription service the quote stays stored and just goes unannounced.
    if (!subscribe) return;
    Json::Value flags(Json::objectValue);
    flags[L"IsNewStatic"] = change.IsNewStatic;
    flags[L"IsNewTick"] = change.IsNewTick;
    flags[L"IsNewQuote"] = change.IsNewQuote;
    subscribe->PushQuote(stock, flags, &record);
}

DynItemData StoredBlock(BaseQuoteDataSvcI& data, const Veko::STKPTR& stock)
{
    // Starts from a default block, so if CopyQuote writes nothing the answer is compared against
    // defaults.
    DynItemData old;
    data.CopyQuote(stock, &old, sizeof old);
    return old;
}

}  // namespace

double FieldReal(const void* value, int type)
{
    switch (type) {
    case kTypeFloat: return Read<float>(value);
    case kTypeDouble: return Read<double>(value);
    // Integer types are widened, so a sender may use either form for the same field.
    default: return static_cast<double>(FieldInteger(value, type));
    }
}

std::int32_t FieldInt32(const void* value, int type)
{
    // Narrows to 32 bits; a floating-point field should go through FieldReal instead.
    return static_cast<std::int32_t>(FieldInteger(value, type));
}

std::int64_t FieldUnsigned(const void* value, int type)
{
    // Four-byte values are read without a sign, so FF FF FF FF gives 4294967295 and not -1. The
    // 64-bit result has room for this; other widths are read as FieldInteger reads them.
    return type == kTypeInt32 ? Read<std::uint32_t>(value) : FieldInteger(value, type);
}

std::wstring FieldText(const void* value, int type)
{
    if (type != kTypeUtf16Text) return FieldWideText(value, type);
    // The walk hands over a text only with its zero unit inside the body; units are read
    // byte-wise, as they may sit at any offset.
    const auto* bytes = static_cast<const char*>(value);
    // Steps by whole units, so a zero byte inside a unit does not end the text. For 41 00 42 00 00
    // 00 the loop stops at n = 4, leaving the two units of "AB".
    std::size_t n = 0;
    while (bytes[n] != 0 || bytes[n + 1] != 0) n += 2;
    return platform::Utf16LEToWide(std::string_view(bytes, n));
}

// ---- shared quote fields ----

void QuoteBlockParser::OnBegin()
{
    // The record starts from defaults and is replaced by the stored block once field 11 names a
    // known stock.
    m_record = DynItemData();
    m_market = -1;
    m_code.clear();
    m_updateDate = m_updateTime = 0;
}

void QuoteBlockParser::OnField(int id, const void* value, int type)
{
    switch (id) {
    case 10: m_code = FieldWideText(value, type); break;
    case 11:
        // Field 10 has to come first, because the lookup uses m_code. The value fields have to
        // come later, because the copy replaces the whole record and would undo them.
        m_market = static_cast<int>(FieldInteger(value, type));
        // Fields the answer does not carry keep their stored values.
        if (m_data)
            if (const auto stock = m_data->FindStock(m_market, m_code, Json::Value()))
                m_data->CopyQuote(*stock, &m_record, sizeof m_record);
        break;
    case 21: m_updateDate = FieldInt32(value, type); break;
    case 22: m_updateTime = FieldInt32(value, type); break;
    case 23: m_record.LastClose = FieldInt32(value, type); break;
    case 24: m_record.LastClear = FieldInt32(value, type); break;
    case 25: m_record.LastAmount = FieldReal(value, type); break;
    case 26: m_record.Open = FieldInt32(value, type); break;
    case 27: m_record.High = FieldInt32(value, type); break;
    case 28: m_record.Low = FieldInt32(value, type); break;
    case 29: m_record.Now = FieldInt32(value, type); break;
    case 30: m_record.RiseLimit = FieldInt32(value, type); break;
    case 31: m_record.FallLimit = FieldInt32(value, type); break;
    case 32: m_record.Average = FieldInt32(value, type); break;
    case 33: m_record.TodayClose = FieldInt32(value, type); break;
    case 34: m_record.TodayClear = FieldInt32(value, type); break;
    case 35: m_record.Volume = FieldReal(value, type); break;
    case 36: m_record.Turnover = FieldReal(value, type); break;
    case 39: m_record.Amount = FieldReal(value, type); break;
    // Ids handled above never reach the derived parser, which sees only the remaining ones.
    default: OnOwnField(id, value, type); break;
    }
}

void QuoteBlockParser::OnEnd()
{
    // A clearing price of 0 is taken as absent: with LastClose 3500, LastClear becomes 3500. This
    // happens before Compare, so the flags are based on the filled value.
    if (m_record.LastClear == 0) m_record.LastClear = m_record.LastClose;
    // If either part is 0, UpdateTime stays as loaded from the stored block.
    if (m_updateDate == 0 || m_updateTime == 0) return;
    // hhmmssmmm: the milliseconds are dropped.
    const Veko::Utility::VirDate stamp(static_cast<unsigned>(m_updateDate), static_cast<unsigned>(m_updateTime) / 1000);
    // A time of 93015500 divided by 1000 is 93015, that is 09:30:15.
    m_record.UpdateTime = { stamp.Year, stamp.Month, stamp.Day, stamp.Hour, stamp.Minute, stamp.Second, 0 };
}

void QuoteBlockParser::WalkWith(const Handle<BaseQuoteDataSvcI>& data, const std::uint8_t* body, int length)
{
    // A borrowed pointer for OnField; the caller's handle keeps the service alive during the walk.
    m_data = data.get();
    // A walk that fails part-way still stores what it read.
    Walk(body, length, false);
    // Cleared so that no pointer outlives the handle it came from.
    m_data = nullptr;
}

// ---- real-time quote ----

void DynQuoteDPParser::OnBegin()
{
    // The base reset has to run too, or the stock and values of the previous answer would remain.
    QuoteBlockParser::OnBegin();
    m_level = 0;
    // Unlike m_record, this block is not loaded from storage, so fields the answer does not carry
    // are stored with their defaults.
    m_ext = QuoteExtBlock {};
}

void DynQuoteDPParser::OnOwnField(int id, const void* value, int type)
{
    switch (id) {
    case 37: m_record.VolSell = FieldReal(value, type); break;
    case 44: m_record.Field44 = FieldInt32(value, type); break;
    case 45: m_record.TradeDirect = FieldInt32(value, type); break;
    // Read without a sign, so volumes above 2147483647 do not turn negative.
    case 47: m_record.CurrentVolume = static_cast<double>(FieldUnsigned(value, type)); break;
    case 48: m_record.Liquidity = FieldReal(value, type); break;
    case 7: m_ext.Field7 = static_cast<std::uint8_t>(FieldInteger(value, type)); break;
    case 5001: m_ext.Field5001 = FieldInt32(value, type); break;
    case 5002: m_ext.Field5002 = FieldInt32(value, type); break;
    case 64: m_ext.FiveMinUp = static_cast<float>(FieldReal(value, type)); break;
    case 1003: m_ext.Avg5Volume = FieldReal(value, type); break;
    case 77: m_ext.Field77 = FieldReal(value, type); break;
    case 200: m_ext.Field200 = FieldInt32(value, type); break;
    default: break;
    }
}

void DynQuoteDPParser::OnArrayBegin(const std::wstring&, int)
{
    // Each array fills the book from the best level down again.
    m_level = 0;
}

void DynQuoteDPParser::OnRecordField(int, const std::wstring&, int id, const void* value, int type)
{
    // Levels beyond the block's capacity are dropped instead of written past the array.
    if (m_level < 0 || m_level >= DynItemData::LevelCount) return;
    DynItemData::Level& level = m_record.Levels[m_level];
    switch (id) {
    case 40: level.BidPrice = FieldInt32(value, type); break;
    case 41: level.BidVolume = static_cast<double>(FieldUnsigned(value, type)); break;
    case 42: level.AskPrice = FieldInt32(value, type); break;
    case 43: level.AskVolume = static_cast<double>(FieldUnsigned(value, type)); break;
    default: break;
    }
}

void DynQuoteDPParser::OnRecordEnd(int, const std::wstring&)
{
    // Counts every record, even one without a known field, so a level's place follows its position
    // in the array.
    ++m_level;
}

int DynQuoteDPParser::Parse(const std::uint8_t* body, int length)
{
    const auto log = LogService();
    if (log) log->AddOrderTraceNode(0, 0, 1);
    const auto data = DataService();
    if (!data) return 0;
    WalkWith(data, body, length);
    // Set before the stock is looked up, so a quote for an unknown stock still moves the market
    // clock.
    data->SetMarketTime(m_market, ToVirDate(m_record.UpdateTime));
    const auto stock = data->FindStock(m_market, m_code, Json::Value());
    if (!stock) return 0;
    if (log) log->AddOrderTraceRecord(0, { stock->MarketID, stock->VKCode, stock->Market, stock->Serial });

    // The walk changed m_record, so the stored block is read again to have the untouched previous
    // state.
    const DynItemData old = StoredBlock(*data, *stock);
    const QuoteChange change = Compare(m_record, old, true);
    // Has to happen before the block is written. An answer that changes nothing leaves the
    // snapshots alone, so repeats do not push out real history.
    if (change.IsNewQuote) ShiftSnapshots(m_record, old);

    // Each block is locked and written on its own; if one lock fails, the other write and the push
    // still go ahead.
    if (void* block = data->LockItemBlock(0, *stock)) {
        std::memcpy(block, &m_record, sizeof m_record);
        data->UnlockItemBlock(0, *stock);
    }
    if (void* block = data->LockItemBlock(2, *stock)) {
        // The stored block keeps its own size word.
        constexpr std::size_t kSizeWord = sizeof(std::int32_t);
        std::memcpy(static_cast<std::uint8_t*>(block) + kSizeWord, reinterpret_cast<const std::uint8_t*>(&m_ext) + kSizeWord,
                    QuoteExtBlock::Size - kSizeWord);
        data->UnlockItemBlock(2, *stock);
    }
    // Sent after both locks are released, so a subscriber that reads the service in response does
    // not meet a lock held here.
    Push(*stock, change, m_record);
    return 1;
}

// ---- leading index ----

void LIndexDPParser::OnOwnField(int id, const void* value, int type)
{
    switch (id) {
    case 6001: m_record.RaiseNum = FieldInt32(value, type); break;
    case 6002: m_record.FallNum = FieldInt32(value, type); break;
    case 6003: m_record.Field6003 = FieldInt32(value, type); break;
    case 6005: m_record.AvgRaiseRate = FieldReal(value, type); break;
    case 6011: m_record.AvgUpIntens = FieldReal(value, type); break;
    case 6012: m_record.AvgFallIntens = FieldReal(value, type); break;
    case 6013: m_record.Field6013 = FieldInt32(value, type); break;
    case 6014: m_record.Field6014 = FieldInt32(value, type); break;
    case 6015: m_record.Field6015 = FieldInt32(value, type); break;
    case 6016: m_record.Field6016 = FieldInt32(value, type); break;
    case 6017:
    case 6018:
    case 6019: {
        // Eight bytes kept as they arrive; a narrower field fills the low bytes.
        std::uint8_t* target = id == 6017 ? m_record.Field6017 : id == 6018 ? m_record.Field6018 : m_record.Field6019;
        // Clearing first removes bytes of the loaded value that a narrower field would leave. A
        // two-byte field arriving as 34 12 ends as 34 12 followed by six zeros, and a text leaves
        // all eight zero.
        std::memset(target, 0, 8);
        std::memcpy(target, value, FixedSize(type));
        break;
    }
    default: break;
    }
}

int LIndexDPParser::Parse(const std::uint8_t* body, int length)
{
    const auto data = DataService();
    if (!data) return 0;
    WalkWith(data, body, length);
    const auto stock = data->FindStock(m_market, m_code, Json::Value());
    if (!stock) return 0;

    const DynItemData old = StoredBlock(*data, *stock);
    // The open is left out here, so a changed open alone does not set IsNewStatic. No snapshot is
    // shifted either; the record keeps those loaded from the stored block.
    const QuoteChange change = Compare(m_record, old, false);
    if (DynItemData* block = data->LockQuote(*stock)) {
        std::memcpy(static_cast<void*>(block), &m_record, sizeof m_record);
        data->UnlockQuote(*stock);
    }
    Push(*stock, change, m_record);
    return 1;
}

// ---- extended data ----

Json::Value ExtDataDPParser::FieldJson(const void* value, int type)
{
    // Integers are narrowed to int, and an unknown type becomes a null value that is still entered
    // under its id.
    switch (type) {
    case kTypeAnsiText:
    case kTypeUtf16Text: return Json::Value(FieldText(value, type));
    case kTypeInt8:
    case kTypeInt16:
    case kTypeInt32: return Json::Value(static_cast<int>(FieldInteger(value, type)));
    case kTypeFloat:
    case kTypeDouble: return Json::Value(FieldReal(value, type));
    default: return Json::Value();
    }
}

void ExtDataDPParser::OnBegin()
{
    // What the walk collects stays in the members afterwards, so a derived parser can read it
    // until the next answer begins.
    m_market = -1;
    m_code.clear();
    m_fields = Json::Value(Json::objectValue);
    m_arrays = Json::Value(Json::arrayValue);
    m_records = Json::Value(Json::arrayValue);
    m_record = Json::Value(Json::objectValue);
}

void ExtDataDPParser::OnField(int id, const void* value, int type)
{
    // Fields 10 and 11 name the stock and are kept apart. Any other goes in under its decimal id,
    // so id 23 is found as "23", and a repeated id replaces the earlier value.
    if (id == 10)
        m_code = FieldWideText(value, type);
    else if (id == 11)
        m_market = static_cast<int>(FieldInteger(value, type));
    else
        m_fields[std::to_wstring(id)] = FieldJson(value, type);
}

void ExtDataDPParser::OnArrayBegin(const std::wstring&, int)
{
    // Records of an array that broke off never join the next one.
    m_records = Json::Value(Json::arrayValue);
}

void ExtDataDPParser::OnRecordBegin(int, const std::wstring&)
{
    m_record = Json::Value(Json::objectValue);
}

void ExtDataDPParser::OnRecordField(int, const std::wstring&, int id, const void* value, int type)
{
    m_record[std::to_wstring(id)] = FieldJson(value, type);
}

void ExtDataDPParser::OnRecordEnd(int, const std::wstring&)
{
    // Empty records are skipped, so an index in the result can be lower than the record's position
    // in the answer.
    if (m_record.size() > 0) m_records.append(m_record);
}

void ExtDataDPParser::OnArrayEnd(const std::wstring&)
{
    // Empty arrays are skipped as well: if the first is empty and the second holds three records,
    // the second becomes entry 0.
    if (m_records.size() > 0) m_arrays.append(m_records);
    m_records = Json::Value(Json::arrayValue);
}

// ---- weight data ----

int WeightDPParser::Parse(const std::uint8_t* body, int length)
{
    const auto data = DataService();
    if (!data) return 0;
    Walk(body, length, false);
    const int arrays = static_cast<int>(Arrays().size());
    // An answer without any filled array leaves the stored weights untouched and announces
    // nothing.
    if (arrays == 0) return 0;
    Json::Value record(Json::objectValue);
    // Only the first array is stored, though the return value counts them all. The unsigned index
    // selects element access and avoids ambiguity with a null string key.
    record[L"DataValue"] = Arrays()[0u];
    const auto stock = data->FindStock(MarketID(), Code(), Json::Value());
    if (!stock) return 0;
    Veko::DataKey key;
    key.Stock = *stock;
    key.DataType = L"WeightData";
    data->SetExtDataRecord(key, record, true);
    // Comes after the store and carries no content, only the stock whose record changed.
    if (const auto subscribe = SubscribeService()) subscribe->PushRecord(*stock, Json::Value());
    return arrays;
}

}  // namespace Veko::QuoteCom
