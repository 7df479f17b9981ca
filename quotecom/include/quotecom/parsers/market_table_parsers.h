// The two answers that maintain the market table itself: a market's name table (template 15,
// also registered under 215) and a market's status (17). Both write into the base quote data
// service, looked up on every parse.
//
// A parser is used by one thread at a time; no locks inside.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quotecom/dyn_package_parser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/core/Handle.h"

namespace Veko::QuoteCom {

// The market, clock, status and trading date a status answer carries; -1 (the market 0) when
// absent.
struct MarketStatusFields {
    int market { 0 };
    int status { -1 };
    int marketDate { -1 };
    int marketTime { -1 };
    int tradeDate { -1 };

    // False for a field id these members do not hold.
    bool Take(int id, int number);
    // Sets the market's clock when the answer carries its date (and a time).
    void SetClock(Interface::BaseQuoteDataSvcI& data) const;
    // Applies the status and trading date to a copy of the market record: a change of status
    // to 2, or a new trading date, moves a market in state 1 or 2 to state 3 (re-initialise)
    // with a line in the system log; `statusLine` leads the status line. True when the market
    // was moved to state 3.
    bool Apply(BaseMarketData& record, const std::wstring& statusLine) const;
};

// Rebuilds a market's items from a whole name table, or applies its additions, updates and
// removals; stores the table's resume and marks the market's name table loaded (state 2).
class NameTableDPParser : public DynPackageParser {
public:
    NameTableDPParser() { OnBegin(); }

    // The record count; 0 without the data service, and 0 without any change when the answer's
    // records cannot be read whole.
    int Parse(const std::uint8_t* body, int length) override;
    int GetTemplateID() const override { return 15; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<NameTableDPParser>(); }
    void OnBegin() override;
    void OnField(int id, const void* value, int type) override;
    void OnArrayBegin(const std::wstring& name, int count) override;
    void OnRecordBegin(int index, const std::wstring& name) override;
    void OnRecordField(int index, const std::wstring& name, int id, const void* value, int type) override;
    void OnRecordEnd(int index, const std::wstring& name) override;
    void OnArrayEnd(const std::wstring& name) override;

    // The record last read; members a record leaves out keep the previous record's values.
    const BaseItemData& Item() const { return m_item; }

private:
    // Set only inside Parse's second walk, so the counting walk applies nothing.
    Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> m_data;
    int m_market { -1 };
    int m_updateDate { -1 };
    int m_updateTime { -1 };
    std::uint16_t m_checksum { 0 };
    int m_incremental { 0 };
    int m_count { 0 };
    int m_action { -1 };
    bool m_arrayBegun { false };
    bool m_arrayEnded { false };
    BaseItemData m_item;
};

// A market's clock, status and trading date; the work is done when the answer ends.
class MarketStatusDataDPParser : public DynPackageParser {
public:
    MarketStatusDataDPParser() { OnBegin(); }

    int GetTemplateID() const override { return 17; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<MarketStatusDataDPParser>(); }
    void OnBegin() override;
    void OnField(int id, const void* value, int type) override;
    void OnEnd() override;

private:
    MarketStatusFields m_fields;
};

}  // namespace Veko::QuoteCom
