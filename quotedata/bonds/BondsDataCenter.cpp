#include "bonds/BondsDataCenter.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#include "bonds/BondMath.h"
#include "bonds/BondsCalculator.h"
#include "bonds/CsvCells.h"
#include "centres/CalculatorRegistry.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "sdk/util/Wildcard.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;
using BaseHandle = Utility::Handle<Interface::BaseQuoteDataSvcI>;

constexpr int BondMarkets[] = { BondsDataCenter::ShanghaiMarket, BondsDataCenter::ShenzhenMarket,
                                BondsDataCenter::InterbankMarket };
constexpr int TreasuryFuturesKind = 102;

struct NotionalProduct {
    const wchar_t* product;
    int termYears;
};
constexpr NotionalProduct NotionalProducts[] = { { L"TF", 5 }, { L"T", 10 }, { L"TT", 3 }, { L"TS", 2 }, { L"TL", 30 } };
constexpr const wchar_t* DeliveryMonths[] = { L"03", L"06", L"09", L"12" };

struct FactorColumn {
    const wchar_t* name;
    int marketId;
};
constexpr const wchar_t* ContractColumn = L"合约代码";
constexpr const wchar_t* FactorColumnName = L"转换因子";
constexpr FactorColumn BondColumns[] = { { L"银行间", BondsDataCenter::InterbankMarket },
                                         { L"上海", BondsDataCenter::ShanghaiMarket },
                                         { L"深圳", BondsDataCenter::ShenzhenMarket } };

BaseHandle BaseData() { return Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }

const BondsCalculator* Calculator()
{
    return dynamic_cast<const BondsCalculator*>(CalculatorRegistry::Instance().Get(CalculatorRegistry::BondsType));
}

bool IsBondKind(int kind) { return kind == 102 || kind == 202 || kind == 203; }

std::vector<int> FuturesMarkets()
{
    Json::Value defaults(Json::arrayValue);
    for (const int id : { 2300, 2390, 21004 }) defaults.append(id);
    const Json::Value list = GetJPathValue(BondsDataCenter::FuturesMarketsAddress, defaults);
    std::vector<int> markets;
    if (!list.isArray() && !list.isObject()) return markets;
    for (const Json::Value& element : list) {
        if (element.isInt()) markets.push_back(element.asInt());
    }
    return markets;
}

Json::Value ExtData(Interface::BaseQuoteDataSvcI& base, const STKPTR& stock, const wchar_t* type)
{
    DataKey key;
    key.Stock = stock;
    key.DataType = type;
    return base.GetExtData(key, true);
}

// The values are kept at single precision.
double FloatField(const Json::Value& data, const wchar_t* name)
{
    return static_cast<double>(static_cast<float>(JsonGetDouble(data, name, 0)));
}

std::vector<STKPTR> MarketStocks(Interface::BaseQuoteDataSvcI& base, int marketId)
{
    const auto stocks = base.GetMarketStocks(marketId);
    return stocks ? *stocks : std::vector<STKPTR>();
}

template <class Visit>
void ForEachBondMarketStock(Interface::BaseQuoteDataSvcI& base, const Visit& visit)
{
    for (const int marketId : BondMarkets) {
        for (const STKPTR& stock : MarketStocks(base, marketId)) visit(stock);
    }
}

// The lines of the file without their ends, empty ones skipped; UTF-8 after a byte-order mark,
// else the ANSI code page.
std::vector<std::wstring> ReadTextLines(const std::wstring& path, bool& opened)
{
    std::ifstream in(platform::ToFileSystemPath(path), std::ios::binary);
    opened = static_cast<bool>(in);
    std::vector<std::wstring> lines;
    if (!opened) return lines;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t begin = 0;
    const bool utf8 = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (utf8) begin = 3;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find('\n', begin);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + begin, end - begin);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (!line.empty()) lines.push_back(utf8 ? platform::Utf8ToWide(line) : platform::AnsiToWide(line));
        begin = end + 1;
    }
    return lines;
}

}  // namespace

void BondsDataCenter::Reinit()
{
    Guard guard(m_dataLock);
    Clear();
    m_futures = ListBondFutures();
    LoadBondInfo();
    LoadNotionalBonds();
    LoadBondValues();
    LoadConversionFactors();
    BuildDeliverableBondBlocks();
}

void BondsDataCenter::Clear()
{
    Guard guard(m_dataLock);
    m_futures.clear();
    m_deliverables.clear();
    m_factors.clear();
    m_recordKeys.Clear();
    m_records.clear();
}

void BondsDataCenter::LoadBondInfo()
{
    const BaseHandle base = BaseData();
    if (!base) return;
    const SYSTEMTIME now = Bonds::LocalNow();
    const BondsCalculator* calculator = Calculator();
    Guard guard(m_dataLock);
    ForEachBondMarketStock(*base, [&](const STKPTR& stock) {
        const auto item = base->GetItemData(stock);
        if (!item) return;
        if (!IsBondKind(base->GetGroup(item->MarketID, item->GroupID).Flag)) return;
        const Json::Value info = ExtData(*base, stock, L"BondInfoData");
        if (info.isNull()) return;
        BondRecord record;
        record.SetMaturityDate(JsonGetInt(info, L"8", 0));
        record.SetInterestKind(JsonGetInt(info, L"8001", 0));
        record.SetCouponsPerYear(static_cast<std::uint32_t>(JsonGetInt(info, L"8002", 0)));
        record.SetField8003(JsonGetInt(info, L"8003", 0));
        record.SetInterestStartDate(JsonGetInt(info, L"8004", 0));
        record.SetTermYears(JsonGetDouble(info, L"8005", 0));
        record.SetField8006(JsonGetDouble(info, L"8006", 0));
        record.SetFaceValue(JsonGetDouble(info, L"8007", 0));
        record.SetCouponRate(JsonGetDouble(info, L"8008", 0));
        if (calculator) calculator->CalcBondFields(record, now, true);
        m_records[stock] = record;
        m_recordKeys.Add(stock);
    });
}

void BondsDataCenter::LoadBondValues()
{
    const BaseHandle base = BaseData();
    if (!base) return;
    const SYSTEMTIME now = Bonds::LocalNow();
    const BondsCalculator* calculator = Calculator();
    Guard guard(m_dataLock);
    ForEachBondMarketStock(*base, [&](const STKPTR& stock) {
        const auto found = m_records.find(stock);
        if (found == m_records.end()) return;
        const Json::Value values = ExtData(*base, stock, L"BondValueData");
        BondRecord& record = found->second;
        record.SetValue8014(FloatField(values, L"8014"));
        record.SetValue8017(FloatField(values, L"8017"));
        record.SetValue8018(FloatField(values, L"8018"));
        record.SetValue8019(FloatField(values, L"8019"));
        if (calculator) calculator->CalcBondFields(record, now, true);
    });
}

BondsDataCenter::StockList BondsDataCenter::ListBondFutures()
{
    StockList futures;
    const BaseHandle base = BaseData();
    if (!base) return futures;
    for (const int marketId : FuturesMarkets()) {
        for (const STKPTR& stock : MarketStocks(*base, marketId)) {
            const auto item = base->GetItemData(stock);
            if (!item) continue;
            if (base->GetGroup(item->MarketID, item->GroupID).Flag == TreasuryFuturesKind) futures.push_back(stock);
        }
    }
    return futures;
}

BondsDataCenter::StockList BondsDataCenter::GetBondFuturesList()
{
    Guard guard(m_dataLock);
    return ListBondFutures();
}

std::shared_ptr<STKPTR> BondsDataCenter::FindFuturesOfCode(const std::wstring& code)
{
    const BaseHandle base = BaseData();
    if (!base) return {};
    for (const int marketId : FuturesMarkets()) {
        if (auto found = base->FindStock(marketId, code, Json::Value())) return found;
    }
    return {};
}

std::shared_ptr<STKPTR> BondsDataCenter::FindBondFutures(const std::wstring& product, const std::wstring& month)
{
    const BaseHandle base = BaseData();
    if (!base) return {};
    const std::wstring pattern = product + L"??" + month;
    Guard guard(m_dataLock);
    for (const STKPTR& contract : m_futures) {
        const auto item = base->GetItemData(contract);
        if (!item) continue;
        if (MatchWildcard(pattern.data(), pattern.size(), item->BRCode.data(), item->BRCode.size(), false)) {
            return std::make_shared<STKPTR>(contract);
        }
    }
    return {};
}

void BondsDataCenter::LoadNotionalBonds()
{
    const SYSTEMTIME now = Bonds::LocalNow();
    const auto time = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    Guard guard(m_dataLock);
    for (const NotionalProduct& product : NotionalProducts) {
        for (const wchar_t* month : DeliveryMonths) {
            const std::shared_ptr<STKPTR> contract = FindBondFutures(product.product, month);
            if (!contract) continue;
            // Without the time service the date stays 0, as for a code the calendar cannot read.
            const Utility::VirDate last = time ? time->GetLastTradingDate(*contract, false) : Utility::VirDate();
            BondRecord record;
            record.SetMaturityDate(static_cast<std::int32_t>(Bonds::DateNumber(last)));
            record.SetTermYears(product.termYears);
            record.SetFaceValue(100);
            record.SetCouponRate(3);
            record.SetInterestKind(BondRecord::Periodic);
            record.SetCouponsPerYear(1);
            if (const BondsCalculator* calculator = Calculator()) calculator->CalcBondFields(record, now, false);
            m_records[*contract] = record;
            m_recordKeys.Add(*contract);
        }
    }
}

void BondsDataCenter::LoadConversionFactors()
{
    const BaseHandle base = BaseData();
    if (!base) return;
    bool opened = false;
    const std::vector<std::wstring> lines = ReadTextLines(ConversionFactorFile(), opened);
    if (!opened || lines.empty()) return;
    const std::vector<std::wstring> columns = Bonds::SplitCsvCells(lines.front());

    Guard guard(m_dataLock);
    for (const std::wstring& line : lines) {
        const std::vector<std::wstring> cells = Bonds::SplitCsvCells(line);
        std::map<std::wstring, std::wstring> row;
        for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
            if (!cells[i].empty()) row.emplace(columns[i], cells[i]);
        }
        const auto cell = [&row](const wchar_t* column) {
            const auto found = row.find(column);
            return found == row.end() ? std::wstring() : found->second;
        };
        const std::shared_ptr<STKPTR> contract = FindFuturesOfCode(cell(ContractColumn));
        if (!contract) continue;
        const double factor = WStringToDouble(cell(FactorColumnName));
        for (const FactorColumn& column : BondColumns) {
            const std::wstring code = cell(column.name);
            if (code.empty()) continue;
            const std::shared_ptr<STKPTR> bond = base->FindStock(column.marketId, code, Json::Value());
            if (!bond) continue;
            m_deliverables[*contract].insert(*bond);
            m_factors[*bond][*contract] = factor;
        }
    }
}

void BondsDataCenter::BuildDeliverableBondBlocks()
{
    const BaseHandle base = BaseData();
    if (!base) return;
    Guard guard(m_dataLock);
    for (const auto& [contract, bonds] : m_deliverables) {
        if (bonds.empty()) continue;
        const auto item = base->GetItemData(contract);
        if (!item || item->BRCode.size() < 4) continue;
        const std::wstring& code = item->BRCode;
        const std::wstring name = code.substr(0, code.size() - 4) + code.substr(code.size() - 2);
        const std::wstring blockId = BlockPrefix + name;
        Utility::Handle<Block> block = base->FindBlock(blockId);
        if (!block) block = base->GetOrCreateBlock(blockId);
        // The block store refused: the contracts not yet visited keep their earlier blocks.
        if (!block) return;
        block->SetName(name + L"可交割券");
        block->SetLongName(name + L"可交割券");
        block->SetTitle(L"GZ");
        block->SetProperty(L"板块分类", L"混合板块");
        block->SetStocks(StockList(bonds.begin(), bonds.end()));
    }
}

std::wstring BondsDataCenter::ConversionFactorFile()
{
    return platform::JoinPath(platform::GetProgramFolder(), L"..\\cfg\\ChangeFactor.csv");
}

BondsDataCenter::StockList BondsDataCenter::GetDeliverableBonds(const STKPTR& futures)
{
    Guard guard(m_dataLock);
    const auto found = m_deliverables.find(futures);
    if (found == m_deliverables.end()) return {};
    return StockList(found->second.begin(), found->second.end());
}

BondsDataCenter::StockList BondsDataCenter::GetAllDeliverableBonds()
{
    Guard guard(m_dataLock);
    StockList bonds;
    for (const auto& [bond, factors] : m_factors) bonds.push_back(bond);
    return bonds;
}

BondsDataCenter::StockList BondsDataCenter::GetBondFutures(const STKPTR& bond)
{
    Guard guard(m_dataLock);
    StockList futures;
    const auto found = m_factors.find(bond);
    if (found == m_factors.end()) return futures;
    for (const auto& [contract, factor] : found->second) futures.push_back(contract);
    return futures;
}

double BondsDataCenter::GetConversionFactor(const STKPTR& bond, const STKPTR& futures)
{
    Guard guard(m_dataLock);
    const auto found = m_factors.find(bond);
    if (found == m_factors.end()) return 0.0;
    const auto pair = found->second.find(futures);
    return pair == found->second.end() ? 0.0 : pair->second;
}

std::shared_ptr<BondRecord> BondsDataCenter::GetBondRecord(const STKPTR& stock)
{
    Guard guard(m_dataLock);
    const auto found = m_records.find(stock);
    if (found == m_records.end()) return {};
    return std::make_shared<BondRecord>(found->second);
}

void BondsDataCenter::SetBondRecordBytes(const STKPTR& stock, const void* bytes, int offset, int length)
{
    if (!bytes || offset < 0 || length < 0 || static_cast<std::size_t>(offset) + length > BondRecord::Size) return;
    Guard guard(m_dataLock);
    const auto found = m_records.find(stock);
    if (found == m_records.end()) return;
    std::memcpy(found->second.Data() + offset, bytes, static_cast<std::size_t>(length));
}

bool BondsDataCenter::HasBondRecord(const STKPTR& stock)
{
    if (!MayHaveBondRecord(StockFilter::Probe(stock))) return false;
    Guard guard(m_dataLock);
    return m_records.count(stock) != 0;
}

bool BondsDataCenter::HasDeliverableBonds(const STKPTR& futures)
{
    Guard guard(m_dataLock);
    return m_deliverables.count(futures) != 0;
}

void BondsDataCenter::RefreshYield(const STKPTR& stock)
{
    // Most quotes are not of bonds: they leave before the service look-up and the locks.
    if (!MayHaveBondRecord(StockFilter::Probe(stock))) return;
    const BaseHandle base = BaseData();
    if (!base) return;
    Guard yieldGuard(m_yieldLock);
    Guard dataGuard(m_dataLock);
    const auto found = m_records.find(stock);
    if (found == m_records.end()) return;
    const auto item = base->GetItemData(stock);
    if (!item) return;
    DynItemData quote;
    base->CopyQuote(stock, &quote, sizeof(quote));
    // An unset price is 0 or the lowest integer; both are at most 0.
    const std::int32_t stored = quote.Now > 0 ? quote.Now : (quote.LastClear > 0 ? quote.LastClear : quote.LastClose);
    if (item->PriceRate <= 0) return;
    const double price = static_cast<double>(stored) / item->PriceRate;
    // Without the options data service there is no yield to keep.
    const auto options = Kernel::GetNamedService<Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    if (!options) return;
    m_yields[stock] = options->CalcYieldAt(found->second, price, Bonds::ToVirDate(Bonds::LocalNow()));
}

bool BondsDataCenter::GetCachedYield(const STKPTR& stock, double& out)
{
    Guard guard(m_yieldLock);
    const auto found = m_yields.find(stock);
    if (found == m_yields.end()) return false;
    out = found->second;
    return true;
}

}  // namespace Veko
