/*
 * Builds JSON requests for quote fields and hands them to quote sessions, giving back the task id
 * from the reply. The three field queries share one path: check the base service, translate field
 * names to numbers, then send. Sending either splits the stocks among their sessions or gives one
 * request to the session of a single market. Weight data takes a separate way, a named function
 * call that yields just success or failure.
 */
#include "subscribe/requests/InfoRequests.h"

#include "extdata/QuoteFieldNames.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::QuoteRequests {

namespace {

// False when no name is known.
bool AddFields(const FieldNames& names, Json::Value& request)
{
    // Names are sent as numbers. The request stays unchanged when no name translates, and the
    // callers then stop before any session is asked.
    const std::vector<int> numbers = QuoteFieldNames::Instance().NumbersOfNames(names);
    if (numbers.empty()) return false;
    Json::Value fields(Json::arrayValue);
    for (int number : numbers) fields.append(number);
    request[L"Fields"] = fields;
    return true;
}

std::wstring TaskIdOf(const Json::Value& reply)
{
    // A reply without a true Result yields an empty text, as does the blank reply left when no
    // session was asked.
    return JsonGetBool(reply, L"Result", false) ? JsonGetWString(reply, L"TaskID", L"") : std::wstring();
}

// Each session asked for its own stocks; the reply of the last group decides.
std::wstring AskEachSession(RequestEnv& env, const StockSet& stocks, const Json::Value& request)
{
    Json::Value reply;
    for (const auto& [session, group] : env.GroupBySession(stocks)) {
        // Stocks without a session sit under the empty handle and are left out of the request.
        if (!session) continue;
        reply = session->RequestDynData(Interface::SessionI::StockList(group.begin(), group.end()), request);
    }
    return TaskIdOf(reply);
}

std::wstring AskMarketSession(RequestEnv& env, int marketId, const Json::Value& request)
{
    const SessionHandle session = env.MarketSession(marketId);
    return session ? TaskIdOf(session->RequestDynDataJson(request)) : std::wstring();
}

Json::Value MarketEntry(int marketId)
{
    Json::Value entry(Json::objectValue);
    entry[L"MarketID"] = marketId;
    return entry;
}

bool Contains(const Json::Value& array, const Json::Value& value)
{
    // Whole entries are compared, so the same market with two different group ids counts as two
    // entries.
    for (Json::ArrayIndex i = 0; i < array.size(); ++i)
        if (array[i] == value) return true;
    return false;
}

}  // namespace

std::wstring GetQuoteFields(RequestEnv& env, const StockSet& stocks, const FieldNames& fields)
{
    if (!env.HasBaseQuoteData()) return {};
    Json::Value request(Json::objectValue);
    if (!AddFields(fields, request)) return {};
    return AskEachSession(env, stocks, request);
}

std::wstring QueryMarketInfo(RequestEnv& env, std::int32_t marketId, const FieldNames& fields)
{
    if (!env.HasBaseQuoteData()) return {};
    Json::Value request(Json::objectValue);
    Json::Value markets(Json::arrayValue);
    markets.append(MarketEntry(marketId));
    request[L"MarketIDAndGroupID"] = markets;
    if (!AddFields(fields, request)) return {};
    return AskMarketSession(env, marketId, request);
}

std::wstring QueryStocksInfo(RequestEnv& env, const std::wstring& blockId, const FieldNames& fields)
{
    if (!env.HasBaseQuoteData()) return {};
    const Utility::Handle<Block> block = env.FindBlock(blockId);
    if (!block) return {};
    const std::vector<STKPTR> listed = block->GetStocks();
    // The set removes repeated stocks and puts them in order; the choice of session further down
    // uses its last element.
    const StockSet stocks(listed.begin(), listed.end());
    if (stocks.empty()) return {};
    const std::wstring source = block->GetProperty(L"Source");

    Json::Value request(Json::objectValue);
    if (source == L"Market" || source == L"Group") {
        Json::Value entries(Json::arrayValue);
        bool anyItem = false;
        // Many stocks shrink to few entries: 500 stocks of one market spread over groups 3 and 4
        // give two entries.
        for (const STKPTR& stock : stocks) {
            Json::Value entry = MarketEntry(stock.MarketID);
            if (source == L"Group") {
                int groupId = 0;
                if (env.ItemGroup(stock, groupId))
                    anyItem = true;
                else
                    groupId = 0;
                // A stock without an item record is entered as group 0. If no stock of the block
                // has a record, nothing is sent.
                entry[L"GroupID"] = groupId;
            }
            if (!Contains(entries, entry)) entries.append(entry);
        }
        if (source == L"Group" && !anyItem) return {};
        request[L"MarketIDAndGroupID"] = entries;
    }
    if (!AddFields(fields, request)) return {};
    // One request carries all the entries, and the session of the last stock's market takes it.
    if (request.isMember(L"MarketIDAndGroupID")) return AskMarketSession(env, stocks.rbegin()->MarketID, request);
    return AskEachSession(env, stocks, request);
}

bool RequestWeightData(RequestEnv& env, std::int32_t marketId, const std::wstring& code)
{
    if (!env.HasBaseQuoteData()) return false;
    const SessionHandle session = env.MarketSession(marketId);
    if (!session) return false;
    return session->CallFunction(Json::Value(L"WeightData"), Json::Value(STKPTR(marketId, code).ToText()), Json::Value());
}

}  // namespace Veko::QuoteRequests
