// The bond data the server sends ("BondInfoData" and "BondValueData", extended data of each bond)
// and the conversion-factor file ("ChangeFactor.csv", downloaded into Cfg), read by the bonds
// data centre over a small stage of bond and treasury-futures markets, then the calculator's
// yields, durations and bases over the records it made. The input up to its first zero byte is
// a JSON object whose two members are given to every bond; the rest is the file, in a folder
// of this run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "bonds/BondsStage.h"
#include "scratch_folder.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"

namespace {

using namespace bondstest;

// The bonds stage over an installation of this run, whose Cfg takes the conversion factors.
struct Stage : fuzzsupport::ScratchInstallation {
    Stage() : ScratchInstallation("bond-data")
    {
        futures = { stage.Stock(2300, L"TF1603", 102), stage.Stock(2300, L"T1606", 102) };
        bonds = { stage.Stock(14000, L"019503", 203), stage.Stock(1000, L"101503", 102),
                  stage.Stock(1001, L"101503", 202) };
    }

    BondsStage stage;
    std::vector<STKPTR> futures;
    std::vector<STKPTR> bonds;
};

Json::Value ReadObject(const char* begin, const char* end)
{
    Json::Value value;
    try {
        if (!Json::Reader().parseUtf8(begin, end, value)) return {};
    } catch (const Json::RuntimeError&) {
        return {};
    }
    return value.isObject() ? value : Json::Value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Stage s;
    const char* begin = reinterpret_cast<const char*>(data);
    const char* zero = static_cast<const char*>(size ? std::memchr(begin, 0, size) : nullptr);
    const char* split = zero ? zero : begin + size;
    const Json::Value document = ReadObject(begin, split);
    for (const STKPTR& bond : s.bonds) {
        s.stage.SetExt(bond, L"BondInfoData", document[L"BondInfoData"]);
        s.stage.SetExt(bond, L"BondValueData", document[L"BondValueData"]);
    }
    fuzzsupport::WriteFile(s / "Cfg" / "ChangeFactor.csv",
                           zero ? std::string_view(zero + 1, begin + size - zero - 1) : std::string_view());

    BondsCalculator calculator;
    const Handle<BondsDataCenter> centre(new BondsDataCenter);
    centre->Reinit();
    for (const STKPTR& bond : s.bonds) {
        const auto record = centre->GetBondRecord(bond);
        if (!record != !centre->HasBondRecord(bond)) std::abort();
        if (!record) continue;
        for (const double price : { 0.0, 99.5, 101.25, -1.0 }) {
            calculator.CalcYieldToday(*record, price);
            double duration = 0, convexity = 0;
            calculator.CalcDurationConvexity(*record, price, false, duration, convexity);
        }
        double par = 0;
        calculator.CalcParDuration(*record, par);
        for (const STKPTR& futures : s.futures) {
            const double factor = centre->GetConversionFactor(bond, futures);
            if (factor != 0 && !centre->HasDeliverableBonds(futures)) std::abort();
            calculator.CalcNetBasis(bond, futures, 101000, 99000);
            calculator.CalcImpliedRepo(bond, futures, 101000, 99000);
        }
    }
    for (const STKPTR& futures : s.futures) {
        for (const STKPTR& bond : centre->GetDeliverableBonds(futures))
            if (std::find(s.bonds.begin(), s.bonds.end(), bond) == s.bonds.end()) std::abort();
        calculator.CalcNotionalYield(futures, 100.5);
        calculator.CalcNotionalYield2(futures, 100.5);
    }
    return 0;
}
