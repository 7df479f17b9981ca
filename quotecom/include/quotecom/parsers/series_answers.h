// Answer parsers of the history and intraday series: K-line bars (template 13), trend points
// (11) and ticks (12). Each reads the answer's records into one array of the data component's
// fixed-size records, names the series by a data key, stores the series information, merges
// the records into the history cache and tells the subscription service that the requested
// data changed.
//
// A first walk skips the record contents and learns the count; the records are allocated
// once and read in a second walk. Records beyond that count, and records the body does not
// hold, are never stored. Prices are stored as the server sends them.
//
// A parser is used by one thread at a time; no locks inside.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quotecom/dyn_package_parser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

namespace Veko::QuoteCom {

// The date and time of a record from yyyymmdd and the time times `timeScale` as hhmmss; parts
// not yet read (below 0) give 0.
Veko::Utility::VirDate RecordDateTime(int date, int time, unsigned timeScale = 1);

// The frame the three series parsers share, over their record type.
template <class Record>
class SeriesAnswerParser : public DynPackageParser {
public:
    // The number of records merged; 0 without the data service or for an unknown stock.
    int Parse(const std::uint8_t* body, int length) override;
    void OnBegin() override;
    // The code (10) and market id (11); other fields go to AnswerField.
    void OnField(int id, const void* value, int type) override;
    void OnArrayBegin(const std::wstring& name, int count) override;
    void OnRecordBegin(int index, const std::wstring& name) override;
    void OnRecordField(int index, const std::wstring& name, int id, const void* value, int type) override;
    void OnRecordEnd(int index, const std::wstring& name) override;

protected:
    // Answer-level state back to its start (OnBegin of each walk).
    virtual void BeginAnswer() = 0;
    virtual void AnswerField(int id, const void* value, int type) = 0;
    // Before the two walks of one Parse.
    virtual void BeginParse() {}
    // Whether the second walk reads the records.
    virtual bool ReadsRecords() const { return true; }
    virtual void FillRecord(Record& record, int id, const void* value, int type) = 0;
    virtual void FinishRecord(Record& record, int index) = 0;
    virtual Veko::DataKey SeriesKey(Veko::Interface::BaseQuoteDataSvcI& data, const Veko::STKPTR& stock) const = 0;
    virtual Json::Value SeriesInfo() const = 0;

    int m_market { -1 };
    std::wstring m_code;

private:
    int m_count { 0 };
    // Records that ended inside the body, counted from the first.
    int m_read { 0 };
    Record* m_current { nullptr };
    // Exists only inside one Parse.
    std::vector<Record>* m_records { nullptr };
};

// Defined with the parsers, for the three record types only.
extern template class SeriesAnswerParser<Veko::KLineBar>;
extern template class SeriesAnswerParser<Veko::TrendPoint>;
extern template class SeriesAnswerParser<Veko::TickRecord>;

class KLineDPParser : public SeriesAnswerParser<Veko::KLineBar> {
public:
    KLineDPParser() { OnBegin(); }

    int GetTemplateID() const override { return 13; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<KLineDPParser>(); }
    // "KLine_Min", "KLine_5Min", "KLine_Hour" for cycles 1 to 3, "KLine_Day" for any other.
    static std::wstring CycleDataType(int cycle);

protected:
    void BeginAnswer() override;
    void AnswerField(int id, const void* value, int type) override;
    void FillRecord(Veko::KLineBar& bar, int id, const void* value, int type) override;
    void FinishRecord(Veko::KLineBar& bar, int index) override;
    Veko::DataKey SeriesKey(Veko::Interface::BaseQuoteDataSvcI& data, const Veko::STKPTR& stock) const override;
    Json::Value SeriesInfo() const override;

private:
    int m_date { 0 };
    int m_time { 0 };
    int m_cycle { -1 };
    int m_history { 0 };
};

class TrendDPParser : public SeriesAnswerParser<Veko::TrendPoint> {
public:
    TrendDPParser() { OnBegin(); }

    int GetTemplateID() const override { return 11; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<TrendDPParser>(); }

protected:
    void BeginAnswer() override;
    void AnswerField(int id, const void* value, int type) override;
    void BeginParse() override { m_firstDone = false; }
    void FillRecord(Veko::TrendPoint& point, int id, const void* value, int type) override;
    // The first point without an amount takes the previous day's.
    void FinishRecord(Veko::TrendPoint& point, int index) override;
    // "HisTrend" with the day's text for a trading day before the market's, else "Trend".
    Veko::DataKey SeriesKey(Veko::Interface::BaseQuoteDataSvcI& data, const Veko::STKPTR& stock) const override;
    Json::Value SeriesInfo() const override;

private:
    int m_date { -1 };
    int m_time { -1 };
    int m_tradeDate { -1 };
    std::int32_t m_lastClose { 0 };
    std::int32_t m_lastClear { 0 };
    double m_lastAmount { 0 };
    bool m_firstDone { false };
};

class TickDPParser : public SeriesAnswerParser<Veko::TickRecord> {
public:
    TickDPParser() { OnBegin(); }

    int GetTemplateID() const override { return 12; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<TickDPParser>(); }

protected:
    void BeginAnswer() override;
    void AnswerField(int id, const void* value, int type) override;
    void BeginParse() override;
    // Without the serial of its first tick an answer's records cannot be placed: none is read.
    bool ReadsRecords() const override { return m_firstSerial >= 0; }
    void FillRecord(Veko::TickRecord& tick, int id, const void* value, int type) override;
    // Serial = the first tick's serial plus the record's index.
    void FinishRecord(Veko::TickRecord& tick, int index) override;
    Veko::DataKey SeriesKey(Veko::Interface::BaseQuoteDataSvcI& data, const Veko::STKPTR& stock) const override;
    Json::Value SeriesInfo() const override;

private:
    int m_date { -1 };
    int m_time { -1 };
    int m_history { 0 };
    int m_firstSerial { -1 };
};

}  // namespace Veko::QuoteCom
