/*
 * Turns an account's fund record into three display texts and keeps a quote subscription in step
 * with the account's positions. Each Read first brings the subscription up to date, then computes
 * the equity, so repeated calls are what make the figures follow the market.
 */
#include "FundFigures.h"

#include <set>

#include "TradeFigures.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/window/QuoteSubscriber.h"

namespace Veko::TradeStandIn {

namespace {

std::wstring TextOf(const Json::Value& record, const wchar_t* key)
{
    const Json::Value& value = record.isObject() ? record[key] : Json::Value::null;
    return value.isString() ? value.asString() : std::wstring();
}

}  // namespace

FundFigures::FundFigures() : m_quotes(new Kernel::QuoteSubscriber()) {}

FundFigures::~FundFigures()
{
    if (m_listening) m_quotes->Unsubscribe();
}

FundTexts FundFigures::Read(Interface::EntityAccountI* entity, bool stockKind)
{
    if (!entity) return {};
    Json::Value fund = entity->GetFund(Json::Value(), Json::Value());
    // In an array the record is taken from index 1; an array of one or none gives a null record
    // and so empty texts.
    if (fund.isArray()) fund = fund.size() > 1 ? fund[1u] : Json::Value();
    std::set<STKPTR> instruments = PositionInstruments(*entity);
    if (instruments != m_quotes->GetStocks()) {
        // Worked out before the set is moved away. Going from no instruments to two subscribes,
        // from two to three only refreshes, and from three to none unsubscribes.
        const bool wanted = !instruments.empty();
        m_quotes->SetStocks(std::move(instruments));
        // Registered only while a position wants quotes: each registered subscriber hears every
        // push of every instrument on the centre's workers, a hidden money bar's too.
        if (wanted != m_listening) {
            if (wanted)
                m_quotes->Subscribe();
            else
                m_quotes->Unsubscribe();
            m_listening = wanted;
        } else if (wanted) {
            m_quotes->Refresh();
        }
    }
    FundTexts texts { TextOf(fund, L"57"), TextOf(fund, L"93"), TextOf(fund, L"95") };
    // The "57" text only shows that a fund answer is there; its value is replaced by the computed
    // equity.
    if (!texts.equity.empty()) texts.equity = MoneyText(DynamicEquity(fund, *entity, stockKind));
    return texts;
}

bool IsStockKind(const std::wstring& field67) { return field67 == L"0" || field67 == L"5"; }

}  // namespace Veko::TradeStandIn
