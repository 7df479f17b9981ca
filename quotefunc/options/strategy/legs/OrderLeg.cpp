#include "options/strategy/legs/OrderLeg.h"

#include <algorithm>
#include <cwctype>

#include "options/strategy/common/InstrumentFunctions.h"

namespace zrfunc::stgy {

namespace {

std::int32_t LegRoundToLot(std::int32_t quantity, std::int32_t lot)
{
    if (lot == 0) return quantity;
    const std::int32_t remainder = quantity % lot;
    if (remainder == 0) return quantity;
    return remainder < lot / 2 ? quantity - remainder : quantity + (lot - remainder);
}

}  // namespace

std::vector<OrderLeg> StrategyToOrderLegs(const StrategyRecord& record)
{
    std::vector<OrderLeg> legs;
    const int count = std::min(std::max(record.LegCount, 0), MaxStrategyLegs);
    for (int i = 0; i < count; ++i) {
        OrderLeg leg;
        leg.Key = record.Legs[i];
        leg.BS = record.BS[i] == '1' ? '1' : '0';
        leg.BDFlag = record.BDFlag[i];
        leg.Volume = LegRoundToLot(record.Volume[i], GetItemInfo(leg.Key).MinTradeUnit);
        leg.VolumeStep = leg.Volume;
        legs.push_back(leg);
    }
    return legs;
}

bool LegExpiresBefore(const OrderLeg& a, const OrderLeg& b)
{
    const Veko::OptionInfo first = ReadOptionInfo(a.Key);
    if (!IsValidOptionInfo(first)) return false;
    const Veko::OptionInfo second = ReadOptionInfo(b.Key);
    if (!IsValidOptionInfo(second)) return true;
    return first.ExerciseEndDate() < second.ExerciseEndDate();
}

bool SameInstrument(const ContractKey& a, const ContractKey& b)
{
    if (a.MarketID != b.MarketID) return false;
    for (std::size_t i = 0; i < 32; ++i) {
        if (std::towlower(static_cast<wint_t>(a.Code[i])) != std::towlower(static_cast<wint_t>(b.Code[i]))) return false;
        if (a.Code[i] == 0) return true;
    }
    return true;
}

}  // namespace zrfunc::stgy
