#include "ComboOrderAddin.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"

namespace Veko::TradeStandIn {

namespace {

constexpr std::int32_t OpenCommand = 1001;
// The engine takes at most nine digits of lots.
constexpr long long MostLots = 999999999;

std::wstring ComboText(const Json::Value& record, const wchar_t* key) { return JsonGetWString(record, key, std::wstring()); }

// A JSON integer in [low, high]; -1 for anything else.
long long WholeIn(const Json::Value& value, long long low, long long high)
{
    if (!value.isIntegral()) return -1;
    const long long number = value.asInt64();
    return number >= low && number <= high ? number : -1;
}

}  // namespace

ComboOrderAddin::ComboOrderAddin(Utility::Handle<Interface::VKTEngineI> engine,
                                 Utility::Handle<Interface::VKTContractI> contracts, std::wstring logFile)
    : ServiceInterface(std::wstring(Kernel::ServiceNamePrefix) + PublicAddinName, 1),
      m_engine(std::move(engine)),
      m_contracts(std::move(contracts)),
      m_logFile(std::move(logFile))
{
}

int ComboOrderAddin::InvokeFunction(Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value&,
                                    Json::Value&)
{
    if (!record) return 0;
    const int answer = Place(*record, parameters);
    Log(record->command, record->window, answer);
    return answer;
}

std::vector<ComboOrderAddin::Leg> ComboOrderAddin::ReadLegs(const Interface::VKTFunctionRecord& record,
                                                            const Json::Value& body, const Json::Value& account)
{
    if (!body.isObject() || !body.isMember(L"OrderList") || !body[L"OrderList"].isArray()) return {};
    const long long copies = WholeIn(body[L"CombinationVolume"], 1, MaxCombinationCopies);
    if (copies < 1) return {};
    const Json::Value& list = body[L"OrderList"];
    const std::wstring name = Interface::ReadRecordText(record, Interface::VKTRecordCallerOffset, Interface::VKTRecordCallerUnits);
    const unsigned counted = std::min(list.size(), 3u);
    if (list.size() == 0 || name != FormatText(L"-%d-@", 703 + static_cast<int>(counted))) return {};

    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || !m_contracts) return {};
    std::vector<Leg> legs;
    for (const Json::Value& entry : list) {
        if (!entry.isObject() || !entry[L"STK"].isObject()) return {};
        const long long volume = WholeIn(entry[L"Volume"], 1, MostLots);
        const long long side = WholeIn(entry[L"BS"], 48, 49);
        if (volume < 1 || side < 0) return {};
        Leg leg;
        leg.stock = STKPTR(-1, L"", -1, -1);
        leg.stock.FromJson(entry[L"STK"]);
        leg.buy = side == 48;
        leg.lots = volume * copies;
        if (leg.stock.MarketID < 0 || leg.lots < 1 || leg.lots > MostLots) return {};
        const auto item = quotes->GetItemData(leg.stock);
        Json::Value key(Json::objectValue);
        key[L"VKCode"] = leg.stock.VKCode;
        if (!item || !m_contracts->GetContractInfo(leg.contract, account, key) || !leg.contract.isObject()) return {};
        Veko::DynItemData quote;
        quotes->CopyQuote(leg.stock, &quote, sizeof quote);
        const std::int32_t counter = leg.buy ? quote.Levels[0].AskPrice : quote.Levels[0].BidPrice;
        leg.price = static_cast<double>(counter) / item->PriceRate;
        const double tick = _wtof(ComboText(leg.contract, L"245").c_str());
        if (!std::isfinite(leg.price) || leg.price <= 0 || !IsPriceOnTick(leg.price, tick)) return {};
        legs.push_back(leg);
    }
    return legs;
}

int ComboOrderAddin::Place(const Interface::VKTFunctionRecord& record, const Json::Value& body)
{
    std::int32_t mark = 0;
    std::memcpy(&mark, reinterpret_cast<const unsigned char*>(&record) + Interface::VKTRecordSubCommandOffset, sizeof mark);
    if (record.command != OpenCommand || mark != CombinationRecordMark || !m_engine) return 0;
    const Json::Value account = m_engine->GetActiveAccount();
    if (account.isNull() || !m_engine->IsTradeConnected(account, 0)) return 0;
    const std::vector<Leg> legs = ReadLegs(record, body, account);
    if (legs.empty()) return 0;
    if (!Confirm(legs, ComboText(body, L"CombinationName"))) return 0;
    return Send(account, legs) ? 1 : 0;
}

bool ComboOrderAddin::Confirm(const std::vector<Leg>& legs, const std::wstring& name)
{
    std::wstring text = L"组合下单 " + name + L"\n";
    for (const Leg& leg : legs) {
        const std::wstring tick = ComboText(leg.contract, L"245");
        text += FormatText(L"%s %s %I64d手 %s\n", leg.stock.VKCode.c_str(), leg.buy ? L"买" : L"卖", leg.lots,
                           OrderPriceText(leg.price, _wtof(tick.c_str())).c_str());
    }
    text += L"是否下单？";
    // The default button is No: an unattended run sends nothing.
    return VKUI_MsgBox(nullptr, CString(text.c_str()), CString(L"组合下单"), 0,
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool ComboOrderAddin::Send(const Json::Value& account, const std::vector<Leg>& legs)
{
    Json::Value records(Json::arrayValue);
    for (const Leg& leg : legs) {
        Json::Value order(Json::objectValue);
        order[L"54"] = ComboText(leg.contract, L"54");
        order[L"63"] = ComboText(leg.contract, L"63");
        order[L"112"] = leg.buy ? L"0" : L"1";
        order[L"117"] = L"0";
        order[L"40"] = L"2";
        order[L"129"] = OrderPriceText(leg.price, _wtof(ComboText(leg.contract, L"245").c_str()));
        order[L"130"] = FormatText(L"%I64d", leg.lots);
        order[L"245"] = ComboText(leg.contract, L"245");
        Json::Value confirmInfo, built;
        m_engine->GetOrderConfirmInfo(confirmInfo, account, order, 1);
        // One leg the engine cannot build stops the whole combination: a lone leg is no spread.
        if (!m_engine->BuildSmartOrder(built, account, order, 1) || !built.isObject()) return false;
        records.append(CompleteRecord(built, confirmInfo));
    }
    Json::Value parameters(Json::objectValue);
    parameters[L"Parallelism"] = 1;
    parameters[L"TimeSpan"] = 0.1;
    Json::Value combination, answer;
    if (!m_engine->BuildComboOrder(combination, account, records, parameters)) return false;
    return m_engine->CallAccountFunction(answer, account, combination, L"InsertComboOrder");
}

void ComboOrderAddin::Log(std::int32_t command, std::uint32_t window, int answer)
{
    if (m_logFile.empty()) return;
    const std::string line = platform::WideToUtf8(FormatText(L"%s %d %u %d\n", PublicAddinName, command, window, answer));
    std::lock_guard guard(m_logLock);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_logFile).parent_path(), ignored);
    std::ofstream(std::filesystem::path(m_logFile), std::ios::app | std::ios::binary) << line;
}

}  // namespace Veko::TradeStandIn
