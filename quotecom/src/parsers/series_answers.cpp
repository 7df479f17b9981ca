/*
 * Decodes answers that carry a series of records, namely K-line bars, trend points and ticks, and
 * merges them into the history held by the data service. SeriesAnswerParser gives the common path:
 * one walk to read the header fields and the record count, a second to fill a vector of that size,
 * then storing the series information, merging and notifying subscribers. The derived parsers
 * supply hooks that read their own fields, complete each record and choose the key under which the
 * series is kept. Dates and times are gathered in parser members and joined into DateTime when a
 * record ends.
 */
#include "quotecom/parsers/series_answers.h"

#include <bit>
#include <limits>
#include <new>

#include "answer_services.h"
#include "quotecom/parsers/data_parsers.h"
#include "quotecom/parsers/quote_answers.h"
#include "sdk/json/writer.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko::QuoteCom {

using Veko::Utility::VirDate;
using namespace Answers;

// The history cache reads the records as little-endian images of these layouts.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(Veko::KLineBar) == 96 && sizeof(Veko::TrendPoint) == 112 && sizeof(Veko::TickRecord) == 64);

// Negative dates and times are taken as 0. The scale brings shorter times to hhmmss: 935 with
// scale 100 becomes 93500, or 09:35:00.
VirDate RecordDateTime(int date, int time, unsigned timeScale)
{
    // Unsigned arithmetic: a forged time wraps instead of overflowing.
    return VirDate(static_cast<unsigned>(date > 0 ? date : 0), time > 0 ? static_cast<unsigned>(time) * timeScale : 0u);
}

// ---- the shared frame ----

template <class Record>
int SeriesAnswerParser<Record>::Parse(const std::uint8_t* body, int length)
{
    // Runs once per answer, whereas BeginAnswer runs from OnBegin and so for each walk. State that
    // must last from the first walk into the second is reset here.
    BeginParse();
    const auto data = DataService();
    if (!data) return 0;
    // m_records is null during this walk, so records are passed over and only the header fields
    // and m_count remain.
    Walk(body, length, true);

    std::vector<Record> records;
    if (m_count > 0 && ReadsRecords()) {
        // Keeps the byte length passed to MergeSeriesData within 32 bits. For the 96-byte bar the
        // limit is 22369621 records.
        if (m_count > std::numeric_limits<std::int32_t>::max() / static_cast<int>(Record::Size)) return 0;
        // The count comes from the answer and may be far larger than the body, so a failed
        // allocation ends the parse with nothing stored.
        try {
            records.resize(static_cast<std::size_t>(m_count));
        } catch (const std::bad_alloc&) {
            return 0;
        }
        m_records = &records;
        Walk(body, length, false);
        // The vector is local to this call, so neither pointer may survive it.
        m_records = nullptr;
        m_current = nullptr;
        // Records the body does not hold are never merged as zeros.
        records.resize(static_cast<std::size_t>(m_read));
    }

    const auto stock = data->FindStock(m_market, m_code, Json::Value());
    if (!stock) return 0;
    const Veko::DataKey key = SeriesKey(*data, *stock);
    // Stored even when there are no records, so an answer can update the series information alone.
    data->SetSeriesInfo(key, Json::FastWriter().write(SeriesInfo()));
    const auto count = static_cast<std::int32_t>(records.size());
    data->MergeSeriesData(key, records.empty() ? nullptr : records.data(), count * static_cast<std::int32_t>(Record::Size),
                          count, 1);
    // Sent after the merge, and also for an empty series, so a waiting requester learns that its
    // answer has arrived.
    if (const auto subscribe = SubscribeService()) subscribe->PushRequestData(key, Json::Value());
    return count;
}

template <class Record>
void SeriesAnswerParser<Record>::OnBegin()
{
    // The second walk begins here too and reads the header again; m_read must restart at 0 with
    // it.
    m_market = -1;
    m_code.clear();
    m_count = 0;
    m_read = 0;
    m_current = nullptr;
    BeginAnswer();
}

template <class Record>
void SeriesAnswerParser<Record>::OnField(int id, const void* value, int type)
{
    if (id == 10)
        m_code = FieldWideText(value, type);
    else if (id == 11)
        m_market = static_cast<int>(FieldInteger(value, type));
    else
        AnswerField(id, value, type);
}

template <class Record>
void SeriesAnswerParser<Record>::OnArrayBegin(const std::wstring&, int count)
{
    m_count = count > 0 ? count : 0;
}

template <class Record>
void SeriesAnswerParser<Record>::OnRecordBegin(int index, const std::wstring&)
{
    // Dropping the old target first makes the fields of a record without a place go nowhere
    // instead of into the previous record.
    m_current = nullptr;
    // Only the records the first walk counted have a place.
    if (!m_records || index < 0 || static_cast<std::size_t>(index) >= m_records->size()) return;
    m_current = &(*m_records)[static_cast<std::size_t>(index)];
    *m_current = Record {};
}

template <class Record>
void SeriesAnswerParser<Record>::OnRecordField(int, const std::wstring&, int id, const void* value, int type)
{
    if (m_current) FillRecord(*m_current, id, value, type);
}

template <class Record>
void SeriesAnswerParser<Record>::OnRecordEnd(int index, const std::wstring&)
{
    if (!m_current) return;
    FinishRecord(*m_current, index);
    m_current = nullptr;
    // Counts the unbroken run from index 0. If records 0 and 1 end and record 2 breaks off, m_read
    // stays 2 and Parse cuts the vector to those two.
    if (index == m_read) ++m_read;
}

// The member definitions are in this source file, so a parser for another record type needs its
// own instantiation here.
template class SeriesAnswerParser<Veko::KLineBar>;
template class SeriesAnswerParser<Veko::TrendPoint>;
template class SeriesAnswerParser<Veko::TickRecord>;

// ---- K-line ----

std::wstring KLineDPParser::CycleDataType(int cycle)
{
    // Any other cycle, including the -1 of an answer without field 46, is treated as daily.
    switch (cycle) {
    case 1: return L"KLine_Min";
    case 2: return L"KLine_5Min";
    case 3: return L"KLine_Hour";
    default: return L"KLine_Day";
    }
}

void KLineDPParser::BeginAnswer()
{
    m_date = m_time = 0;
    m_cycle = -1;
    m_history = 0;
}

void KLineDPParser::AnswerField(int id, const void* value, int type)
{
    if (id == 46)
        m_cycle = static_cast<int>(FieldInteger(value, type));
    else if (id == 54)
        m_history = FieldInt32(value, type);
}

void KLineDPParser::FillRecord(Veko::KLineBar& bar, int id, const void* value, int type)
{
    // Fields 21 and 22 go into the parser, not the bar, so a bar lacking one of them takes the
    // value last read.
    switch (id) {
    case 21: m_date = FieldInt32(value, type); break;
    case 22: m_time = FieldInt32(value, type); break;
    case 26: bar.Open = FieldInt32(value, type); break;
    case 27: bar.High = FieldInt32(value, type); break;
    case 28: bar.Low = FieldInt32(value, type); break;
    // In a bar 33 is the clearing price and 34 the close.
    case 33: bar.Clear = FieldInt32(value, type); break;
    case 34: bar.Close = FieldInt32(value, type); break;
    case 35: bar.Volume = FieldReal(value, type); break;
    case 36: bar.TurnOver = FieldReal(value, type); break;
    case 37: bar.VolSell = FieldReal(value, type); break;
    case 39: bar.Amount = FieldReal(value, type); break;
    case 6001: bar.RaiseNum = FieldInt32(value, type); break;
    case 6002: bar.FallNum = FieldInt32(value, type); break;
    default: break;
    }
}

void KLineDPParser::FinishRecord(Veko::KLineBar& bar, int)
{
    // Done at the end of the record, when both parts are known in whichever order they came.
    bar.DateTime = RecordDateTime(m_date, m_time);
}

Veko::DataKey KLineDPParser::SeriesKey(Veko::Interface::BaseQuoteDataSvcI&, const Veko::STKPTR& stock) const
{
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = CycleDataType(m_cycle);
    return key;
}

Json::Value KLineDPParser::SeriesInfo() const
{
    Json::Value info(Json::objectValue);
    info[L"HisKLineCount"] = m_history;
    return info;
}

// ---- trend ----

void TrendDPParser::BeginAnswer()
{
    // A trading date of -1 marks an answer without field 20, which SeriesKey treats as the current
    // day.
    m_date = m_time = m_tradeDate = -1;
    m_lastClose = m_lastClear = 0;
    m_lastAmount = 0;
}

void TrendDPParser::AnswerField(int id, const void* value, int type)
{
    switch (id) {
    case 20: m_tradeDate = FieldInt32(value, type); break;
    case 23: m_lastClose = FieldInt32(value, type); break;
    case 24: m_lastClear = FieldInt32(value, type); break;
    case 25: m_lastAmount = FieldReal(value, type); break;
    default: break;
    }
}

void TrendDPParser::FillRecord(Veko::TrendPoint& point, int id, const void* value, int type)
{
    // Here field 29, the latest price, becomes the close, while bars take theirs from field 34.
    switch (id) {
    case 21: m_date = FieldInt32(value, type); break;
    case 22: m_time = FieldInt32(value, type); break;
    case 26: point.Open = FieldInt32(value, type); break;
    case 27: point.High = FieldInt32(value, type); break;
    case 28: point.Low = FieldInt32(value, type); break;
    case 29: point.Close = FieldInt32(value, type); break;
    case 32: point.Average = FieldInt32(value, type); break;
    case 35: point.Volume = FieldReal(value, type); break;
    case 36: point.TurnOver = FieldReal(value, type); break;
    case 37: point.VolSell = FieldReal(value, type); break;
    case 39: point.Amount = FieldReal(value, type); break;
    case 6005: point.AvgRaiseRate = FieldReal(value, type); break;
    case 6011: point.AvgUpIntens = FieldReal(value, type); break;
    case 6012: point.AvgFallIntens = FieldReal(value, type); break;
    default: break;
    }
}

void TrendDPParser::FinishRecord(Veko::TrendPoint& point, int)
{
    // Trend times come as hhmm.
    point.DateTime = RecordDateTime(m_date, m_time, 100);
    if (!m_firstDone && point.Amount < 0.001) point.Amount = m_lastAmount;
    m_firstDone = true;
}

Veko::DataKey TrendDPParser::SeriesKey(Veko::Interface::BaseQuoteDataSvcI& data, const Veko::STKPTR& stock) const
{
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = L"Trend";
    // Without a trading date the answer is the current day's.
    if (m_tradeDate <= 0) return key;
    const auto market = data.GetMarketData(m_market);
    // With no market record there is no trading date to compare with, so the plain Trend key is
    // used.
    if (!market) return key;
    const VirDate day = RecordDateTime(m_tradeDate, 0);
    const VirDate& current = market->TradeDate;
    // Only year, month and day are compared. The answer's day is at midnight, so a current date
    // that carries a time would otherwise make today look earlier.
    const bool sameDay = day.Year == current.Year && day.Month == current.Month && day.Day == current.Day;
    // Only a day before the market's trading date is history; a later one stays under Trend.
    if (!sameDay && day < current) {
        key.DataType = L"HisTrend";
        // The date in the key keeps each past day's trend as a series of its own.
        key.Date = day.FormatYYYYMMDD();
    }
    return key;
}

Json::Value TrendDPParser::SeriesInfo() const
{
    Json::Value info(Json::objectValue);
    info[L"LastClose"] = m_lastClose;
    info[L"LastClear"] = m_lastClear;
    info[L"TradeDate"] = m_tradeDate;
    return info;
}

// ---- ticks ----

void TickDPParser::BeginParse()
{
    // Reset once per answer, so a first serial found by the first walk still stands when the
    // second one begins.
    m_firstSerial = -1;
    m_date = -1;
}

void TickDPParser::BeginAnswer()
{
    m_time = -1;
    m_history = 0;
}

void TickDPParser::AnswerField(int id, const void* value, int type)
{
    if (id == 53)
        m_history = FieldInt32(value, type);
    else if (id == 59)
        m_firstSerial = FieldInt32(value, type);
}

void TickDPParser::FillRecord(Veko::TickRecord& tick, int id, const void* value, int type)
{
    switch (id) {
    case 21: m_date = FieldInt32(value, type); break;
    case 22: m_time = FieldInt32(value, type); break;
    case 29: tick.Now = FieldInt32(value, type); break;
    case 35: tick.Volume = FieldReal(value, type); break;
    case 39: tick.Amount = FieldReal(value, type); break;
    case 45: tick.TradeDirect = FieldInt32(value, type); break;
    default: break;
    }
}

void TickDPParser::FinishRecord(Veko::TickRecord& tick, int index)
{
    tick.DateTime = RecordDateTime(m_date, m_time);
    // Serials follow the position in the array: with a first serial of 1000, the record at index 2
    // gets 1002.
    tick.Serial = m_firstSerial + index;
}

Veko::DataKey TickDPParser::SeriesKey(Veko::Interface::BaseQuoteDataSvcI&, const Veko::STKPTR& stock) const
{
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = L"Tick";
    return key;
}

Json::Value TickDPParser::SeriesInfo() const
{
    Json::Value info(Json::objectValue);
    // The count is passed on as field 53 gave it, independent of how many ticks this answer holds.
    info[L"HisTickCount"] = m_history;
    return info;
}

}  // namespace Veko::QuoteCom
