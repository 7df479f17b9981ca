#include "bonds/BondsDataCenter.h"

#include <mutex>

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

}  // namespace

void BondsDataCenter::Reinit()
{
    Guard guard(m_dataLock);
    Clear();
}

void BondsDataCenter::Clear()
{
    Guard guard(m_dataLock);
    m_futures.clear();
    m_deliverables.clear();
    m_factors.clear();
    m_records.clear();
}

void BondsDataCenter::LoadBondInfo() {}

void BondsDataCenter::LoadBondValues() {}

BondsDataCenter::StockList BondsDataCenter::ListBondFutures() { return {}; }

BondsDataCenter::StockList BondsDataCenter::GetBondFuturesList()
{
    Guard guard(m_dataLock);
    return ListBondFutures();
}

std::shared_ptr<STKPTR> BondsDataCenter::FindFuturesOfCode(const std::wstring&) { return {}; }

std::shared_ptr<STKPTR> BondsDataCenter::FindBondFutures(const std::wstring&, const std::wstring&) { return {}; }

void BondsDataCenter::LoadNotionalBonds() {}

void BondsDataCenter::LoadConversionFactors() {}

void BondsDataCenter::BuildDeliverableBondBlocks() {}

std::wstring BondsDataCenter::ConversionFactorFile() { return {}; }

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

void BondsDataCenter::SetBondRecordBytes(const STKPTR&, const void*, int, int) {}

bool BondsDataCenter::HasBondRecord(const STKPTR& stock)
{
    Guard guard(m_dataLock);
    return m_records.count(stock) != 0;
}

bool BondsDataCenter::HasDeliverableBonds(const STKPTR& futures)
{
    Guard guard(m_dataLock);
    return m_deliverables.count(futures) != 0;
}

void BondsDataCenter::RefreshYield(const STKPTR&) {}

bool BondsDataCenter::GetCachedYield(const STKPTR& stock, double& out)
{
    Guard guard(m_yieldLock);
    const auto found = m_yields.find(stock);
    if (found == m_yields.end()) return false;
    out = found->second;
    return true;
}

}  // namespace Veko
