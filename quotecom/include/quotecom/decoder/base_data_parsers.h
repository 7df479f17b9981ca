// The base-data answers (templates 1, 2, 4, 5, 19 and 103): each record is stored whole as
// extended data of its instrument, under the kind name of its parser ("StockBaseData", ...).
//
// A parser is used by one thread at a time; state left by one record is reset by the next
// record's OnBegin.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quotecom/dyn_package_parser.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

// A scalar field as JSON: texts as strings (8-bit ones in the ANSI code page), 8- and 16-bit
// integers unsigned, int32 signed, float and double as reals; other types null.
Json::Value FieldJson(const void* value, int type);

class BaseDataDPParser : public DynPackageParser {
public:
    BaseDataDPParser() { OnBegin(); }

    // True (1) when the record was stored; 0 without the base quote data service or when the
    // instrument is not in its tables.
    int Parse(const std::uint8_t* body, int length) override;
    virtual const wchar_t* KindName() const = 0;

    void OnBegin() override;
    // 10 the code, 11 the market id; every other id lands in the fields object.
    void OnField(int id, const void* value, int type) override;

    int MarketId() const { return m_market; }
    const std::wstring& Code() const { return m_code; }
    const Json::Value& Fields() const { return m_fields; }

private:
    int m_market { -1 };
    std::wstring m_code;
    Json::Value m_fields;
};

template <int Id, const wchar_t* Kind>
class BaseDataParserOf : public BaseDataDPParser {
public:
    int GetTemplateID() const override { return Id; }
    const wchar_t* KindName() const override { return Kind; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<BaseDataParserOf>(); }
};

inline constexpr wchar_t kCommonInfo[] = L"CommonInfo";
inline constexpr wchar_t kStockBaseData[] = L"StockBaseData";
inline constexpr wchar_t kBondInfoData[] = L"BondInfoData";
inline constexpr wchar_t kOptionBaseData[] = L"OptionBaseData";
inline constexpr wchar_t kBondValueData[] = L"BondValueData";
inline constexpr wchar_t kFuturesBaseData[] = L"FuturesBaseData";

using CommonInfoDPParser = BaseDataParserOf<1, kCommonInfo>;
using StockInfoDPParser = BaseDataParserOf<2, kStockBaseData>;
using BondsInfoDPParser = BaseDataParserOf<4, kBondInfoData>;
using OptionsInfoDPParser = BaseDataParserOf<5, kOptionBaseData>;
using BondsValuationDPParser = BaseDataParserOf<19, kBondValueData>;
using FuturesInfoDPParser = BaseDataParserOf<103, kFuturesBaseData>;

}  // namespace Veko::QuoteCom
