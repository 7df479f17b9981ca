// The base-data answers (templates 1, 2, 4, 5, 19 and 103): each record is stored whole as
// extended data of its instrument, under the kind name of its parser ("StockBaseData", ...).
//
// A parser is used by one thread at a time; state left by one record is reset by the next
// record's OnBegin.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quotecom/parsers/quote_answers.h"

namespace Veko::QuoteCom {

// Collects the record as extended data (market id, code and the other fields by id) and stores
// the fields object under the parser's kind name.
class BaseDataDPParser : public ExtDataDPParser {
public:
    // True (1) when the record was stored; 0 without the base quote data service or when the
    // instrument is not in its tables.
    int Parse(const std::uint8_t* body, int length) override;
    virtual const wchar_t* KindName() const = 0;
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
