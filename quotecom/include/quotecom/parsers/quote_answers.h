// Answer parsers of the real-time quote (template 10) and the leading index (16), which update
// an instrument's 960-byte quote block and push the change, and the extended-data collector,
// which gathers any answer into JSON by field id, with the weight answer (14) built on it.
//
// Prices are stored as the server sends them, never scaled. A parser is used by one thread at
// a time (a decoder thread, or the thread of a synchronous request); no locks inside. Quote
// and extension blocks are written only between the data service's lock and unlock calls;
// the comparison with the stored block is made outside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "quotecom/dyn_package_parser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/QuoteExtBlock.h"
#include "sdk/util/ItemData.h"

namespace Veko::QuoteCom {

// A numeric field as a double by its wire type: float and double as they are, 8- and 16-bit
// unsigned, int32 signed; texts give 0.
double FieldReal(const void* value, int type);
// A field as FieldInteger, cut to 32 bits (prices and counts).
std::int32_t FieldInt32(const void* value, int type);
// A 32-bit field read unsigned (volumes); other types as FieldInteger.
std::int64_t FieldUnsigned(const void* value, int type);
// An 8-bit (GBK) or UTF-16LE text field as wide text; other types give an empty text.
std::wstring FieldText(const void* value, int type);

// The extension block (kind 2) lives in the SDK, which the quote windows read it through.
using Veko::QuoteExtBlock;

// The fields the real-time and leading-index answers share: code, market id (which copies the
// stored block over the record, so absent fields keep their stored values), update stamp,
// prices, volumes and amounts.
class QuoteBlockParser : public DynPackageParser {
public:
    void OnBegin() override;
    void OnField(int id, const void* value, int type) override;
    // LastClear 0 takes LastClose; a date and time both present set UpdateTime to the second.
    void OnEnd() override;

    int MarketID() const { return m_market; }
    const std::wstring& Code() const { return m_code; }
    const DynItemData& Record() const { return m_record; }

protected:
    // Fields only one of the two answers carries.
    virtual void OnOwnField(int id, const void* value, int type) = 0;
    // Walks the body with the data service at hand for the look-up at field 11.
    void WalkWith(const Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI>& data, const std::uint8_t* body,
                  int length);

    int m_market { -1 };
    std::wstring m_code;
    std::int32_t m_updateDate { 0 };
    std::int32_t m_updateTime { 0 };
    DynItemData m_record;

private:
    Veko::Interface::BaseQuoteDataSvcI* m_data { nullptr };
};

class DynQuoteDPParser : public QuoteBlockParser {
public:
    DynQuoteDPParser() { OnBegin(); }

    // 1 when the block was stored and pushed; 0 without the data service or for an unknown stock.
    int Parse(const std::uint8_t* body, int length) override;
    int GetTemplateID() const override { return 10; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<DynQuoteDPParser>(); }
    void OnBegin() override;
    void OnArrayBegin(const std::wstring& name, int count) override;
    // Order-book records past the tenth level are read and dropped.
    void OnRecordField(int index, const std::wstring& name, int id, const void* value, int type) override;
    void OnRecordEnd(int index, const std::wstring& name) override;

    const QuoteExtBlock& ExtBlock() const { return m_ext; }

protected:
    void OnOwnField(int id, const void* value, int type) override;

private:
    QuoteExtBlock m_ext;
    int m_level { 0 };
};

class LIndexDPParser : public QuoteBlockParser {
public:
    LIndexDPParser() { OnBegin(); }

    // 1 when the block was stored and pushed; 0 without the data service or for an unknown stock.
    int Parse(const std::uint8_t* body, int length) override;
    int GetTemplateID() const override { return 16; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<LIndexDPParser>(); }

protected:
    void OnOwnField(int id, const void* value, int type) override;
};

// Collects an answer as JSON: the code and market id, every other scalar under its decimal id
// in Fields(), and each array that holds records as one entry of Arrays() (an array of record
// objects keyed the same way). Empty arrays leave no entry, so an entry's place is not the
// array's place in the template.
class ExtDataDPParser : public DynPackageParser {
public:
    void OnBegin() override;
    void OnField(int id, const void* value, int type) override;
    void OnArrayBegin(const std::wstring& name, int count) override;
    void OnRecordBegin(int index, const std::wstring& name) override;
    void OnRecordField(int index, const std::wstring& name, int id, const void* value, int type) override;
    void OnRecordEnd(int index, const std::wstring& name) override;
    void OnArrayEnd(const std::wstring& name) override;

    int MarketID() const { return m_market; }
    const std::wstring& Code() const { return m_code; }
    const Json::Value& Fields() const { return m_fields; }
    const Json::Value& Arrays() const { return m_arrays; }

    // A field as JSON by its wire type: texts as strings, integers as integers, float and
    // double as reals.
    static Json::Value FieldJson(const void* value, int type);

private:
    int m_market { -1 };
    std::wstring m_code;
    Json::Value m_fields { Json::objectValue };
    Json::Value m_arrays { Json::arrayValue };
    Json::Value m_records { Json::arrayValue };
    Json::Value m_record { Json::objectValue };
};

// Stores the first array of the answer as the stock's "WeightData" extended data (saved) and
// tells the subscription service that the record arrived.
class WeightDPParser : public ExtDataDPParser {
public:
    WeightDPParser() { OnBegin(); }

    // The number of arrays with records; 0 when none, without the data service or for an
    // unknown stock.
    int Parse(const std::uint8_t* body, int length) override;
    int GetTemplateID() const override { return 14; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<WeightDPParser>(); }
};

}  // namespace Veko::QuoteCom
