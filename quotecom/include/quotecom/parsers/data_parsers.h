// Three answer parsers of the quote connection's registry: the main fund (template 20), a
// market's name-table status (23) and a stock's price-volume distribution (24). Each writes
// what a record carries into the base quote data service and tells the quote subscription
// service; both are looked up on every parse, and a missing one ends the parse with the
// results below.
//
// A parser is used by one thread at a time (its connection's worker); no locks inside. State
// left by one record is reset by the next record's OnBegin.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quotecom/dyn_package_parser.h"
#include "quotecom/parsers/market_table_parsers.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/FundAndVolumeRecords.h"

namespace Veko::QuoteCom {

// A field's value as an integer, by its wire type: int8 and int16 unsigned, int32 signed, an
// 8-byte field as a 64-bit integer, a 4-byte float field as its 32 bits; texts give 0.
std::int64_t FieldInteger(const void* value, int type);
// An 8-bit text field as wide text (GBK); other types give an empty text.
std::wstring FieldWideText(const void* value, int type);

// Stores the main-fund figures of one stock; figures absent from a record keep the stored ones.
class DynMFDPParser : public DynPackageParser {
public:
    DynMFDPParser() { OnBegin(); }

    // 1 when the block was stored; 0 without the data service, for a bad record or an unknown stock.
    int Parse(const std::uint8_t* body, int length) override;
    int GetTemplateID() const override { return 20; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<DynMFDPParser>(); }
    void OnBegin() override;
    void OnField(int id, const void* value, int type) override;
    void OnEnd() override;

    const MainFundRecord& Record() const { return m_record; }

private:
    Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> m_data;
    int m_market { -1 };
    std::wstring m_code;
    std::int32_t m_date { 0 };
    std::int32_t m_time { 0 };
    MainFundRecord m_record {};
};

// Updates a market's clock, status and trading date, and its name-table state: 3 (re-initialise)
// when the opening or the trading day changes, 2 when the stored name table is confirmed current.
class NameTableStatusDPParser : public DynPackageParser {
public:
    // Update stamps this far apart (seconds) still count as the same name table.
    static constexpr std::int64_t kStampWindowSeconds = 7200;

    NameTableStatusDPParser() { OnBegin(); }

    int GetTemplateID() const override { return 23; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<NameTableStatusDPParser>(); }
    void OnBegin() override;
    void OnField(int id, const void* value, int type) override;
    void OnEnd() override;

private:
    MarketStatusFields m_fields;
    int m_updateDate { 0 };
    int m_updateTime { 0 };
    std::uint16_t m_checksum { 0 };
};

// Stores a stock's price-volume distribution as one series merge.
class PriceAndVolDPParser : public DynPackageParser {
public:
    PriceAndVolDPParser() { OnBegin(); }

    // The record count (0 for an empty distribution); 0 without the data service, for a bad
    // record or an unknown stock.
    int Parse(const std::uint8_t* body, int length) override;
    int GetTemplateID() const override { return 24; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<PriceAndVolDPParser>(); }
    void OnBegin() override;
    void OnField(int id, const void* value, int type) override;
    void OnArrayBegin(const std::wstring& name, int count) override;
    void OnRecordBegin(int index, const std::wstring& name) override;
    void OnRecordField(int index, const std::wstring& name, int id, const void* value, int type) override;
    void OnArrayEnd(const std::wstring& name) override;

private:
    int m_market { -1 };
    std::wstring m_code;
    int m_count { 0 };
    bool m_arrayDone { false };
    PriceVolumeRecord* m_current { nullptr };
    // Exists only inside one Parse.
    std::vector<PriceVolumeRecord>* m_records { nullptr };
};

}  // namespace Veko::QuoteCom
