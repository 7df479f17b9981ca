/*
 * Checks the generated chain of au options: how it is added to a universe, how it passes through
 * the universe file, and how its contracts are priced. AddOptionChain edits a universe in place
 * and returns a fault text or nothing. OptionTermsOf reads a contract's terms from its base data,
 * and an OptionPricer made from the option, its terms, the underlying and a day turns an
 * underlying price into an option price. Prices are integers in hundredths, so one tick of 0.02 is
 * 2.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "market/calendar.h"
#include "market/option_chain.h"
#include "market/universe_file.h"
#include "sdk/quote/OptionFormulas.h"

namespace sim::market::optionchaintest {

constexpr int kDay = 20261110;

// Null when the universe has no chain. The pointer goes into u's varieties, so it is good only
// while u lives and the list is left alone.
const Variety* ChainOf(const Universe& u)
{
    for (const Variety& v : u.varieties)
        if (v.group.flag == kFlagOption && v.code == "auo")
            return &v;
    return nullptr;
}

Universe WithChain(Universe u = DefaultUniverse())
{
    const auto fault = AddOptionChain(u);
    // The text after << is evaluated only when the check fails, so an absent fault is never
    // dereferenced.
    EXPECT_FALSE(fault) << *fault;
    return u;
}

TEST(OptionChain, TwoMonthsOfSevenStrikesWithTheirBaseData)
{
    const Universe u = WithChain();
    const Variety* chain = ChainOf(u);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->pricedFromUnderlying);
    EXPECT_EQ(chain->market, 2000);
    // Two months of seven strikes with a call and a put each would be 28; au2706P660 is left out.
    ASSERT_EQ(chain->contracts.size(), 27u);
    EXPECT_EQ(chain->contracts.front(), "au2704C540");
    EXPECT_EQ(chain->contracts.back(), "au2706C660");
    EXPECT_EQ(std::count(chain->contracts.begin(), chain->contracts.end(), "au2706P660"), 0);
    EXPECT_EQ(std::count(chain->contracts.begin(), chain->contracts.end(), "au2704P660"), 1);
    EXPECT_EQ(chain->contractNames.at("au2706C600"), "黄金2706购600");
    EXPECT_EQ(chain->contractNames.at("au2704P540"), "黄金2704沽540");
    const auto& put = chain->baseData.at("au2706P640");
    // 3001 names the underlying with its market, 3004 is the strike, 3005 the expiry as a date
    // number and 6 the volatility.
    EXPECT_EQ(std::get<std::string>(put.at(3001)), "au2706.SHFE");
    EXPECT_EQ(std::get<double>(put.at(3004)), 640);
    EXPECT_EQ(std::get<double>(put.at(3005)), 20270525);
    EXPECT_EQ(std::get<double>(put.at(3006)), 100);
    EXPECT_EQ(std::get<double>(put.at(3007)), 1);
    EXPECT_EQ(std::get<double>(put.at(6)), 0.18);
    EXPECT_EQ(std::get<double>(chain->baseData.at("au2704C600").at(3005)), 20270325);
    EXPECT_FALSE(put.count(3027)) << "no series marker: the months stay plain";
    EXPECT_FALSE(CheckUniverse(u));

    // A universe file keeps the chain and its pricing.
    std::string error;
    const auto read = ParseUniverse(UniverseToJson(u), &error);
    ASSERT_TRUE(read) << error;
    ASSERT_NE(ChainOf(*read), nullptr);
    EXPECT_TRUE(ChainOf(*read)->pricedFromUnderlying);
    EXPECT_EQ(ChainOf(*read)->contracts, chain->contracts);
}

TEST(OptionChain, ReplacesThePanelsAuOptionsAndAChainTheFileBrought)
{
    // Adding twice must end in one chain: the first call replaces the panels' au options and the
    // second replaces the first chain.
    Universe u = WithChain(WithChain(PanelUniverse()));
    ASSERT_NE(ChainOf(u), nullptr);
    EXPECT_EQ(ChainOf(u)->contracts.size(), 27u);
    int options = 0;
    for (const Variety& v : u.varieties)
        options += v.group.flag == kFlagOption;
    EXPECT_EQ(options, 1);
    EXPECT_TRUE(u.FindContract("au2706P640"));
    EXPECT_TRUE(u.FindContract("SPrb2705&rb2710")) << "the other panels stay";
}

TEST(OptionChain, AUniverseWithoutItsUnderlyingsIsRefusedNamingWhatIsMissing)
{
    const struct {
        const char* name;
        std::vector<std::string> auMonths;
        bool noAu;
        const char* fault;
    } cases[] = {
        { "no au", {}, true, "options: no au variety for the option chain" },
        { "no au2704", { "au2702", "au2706" }, false, "options: au lacks au2704, an underlying of the option chain" },
        { "no au2706", { "au2702", "au2704" }, false, "options: au lacks au2706, an underlying of the option chain" },
    };
    for (const auto& c : cases) {
        Universe u = DefaultUniverse();
        if (c.noAu)
            std::erase_if(u.varieties, [](const Variety& v) { return v.code == "au"; });
        else
            for (Variety& v : u.varieties)
                if (v.code == "au")
                    v.contracts = c.auMonths;
        // As a --universe file beside --options.
        const std::string path = ::testing::TempDir() + "/option_chain_" + std::to_string(::getpid()) + ".json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before ChooseUniverse reads it. The process id in the name keeps parallel
        // runs apart.
        std::ofstream(path) << UniverseToJson(u);
        std::string error;
        EXPECT_FALSE(ChooseUniverse(false, true, path, error)) << c.name;
        EXPECT_EQ(error, c.fault) << c.name;
        // Without the chain the same file loads, so the refusal above comes from the missing
        // underlying and not from the file.
        EXPECT_TRUE(ChooseUniverse(false, false, path, error)) << c.name << ": " << error;
        std::remove(path.c_str());
        EXPECT_EQ(AddOptionChain(u).value_or("accepted"), c.fault) << c.name;
    }
    std::string error;
    // The first flag cannot be combined with a file, and that conflict is reported, not the
    // missing file. Without a file, both flags may be set.
    EXPECT_FALSE(ChooseUniverse(true, true, std::string("/nonexistent.json"), error));
    EXPECT_NE(error.find("exclude each other"), std::string::npos) << error;
    EXPECT_TRUE(ChooseUniverse(true, true, std::nullopt, error));
}

TEST(OptionChain, AVarietyThatFollowsNothingIsRefused)
{
    Universe u = WithChain();
    for (Variety& v : u.varieties)
        if (v.code == "auo")
            v.baseData["au2704C600"][3001] = std::string("xx2704.SHFE");
    // The chain is the last variety, hence size() - 1; the fault goes on to name the contract and
    // the base data field.
    EXPECT_EQ(CheckUniverse(u).value_or(""),
              "Varieties[" + std::to_string(u.varieties.size() - 1) + "].BaseData.au2704C600.3001: names no dated contract to follow");
    Universe flag = WithChain();
    flag.varieties.back().group.flag = kFlagBond;
    EXPECT_NE(CheckUniverse(flag).value_or("").find("PricedFromUnderlying"), std::string::npos);
}

// gtest builds a new fixture for each test, so a test may edit the universe without touching the
// others. Pricer passes au2704 as the underlying, so it is meant for that month's options, and
// both helpers need a code the universe holds.
class OptionPricing : public ::testing::Test {
protected:
    Contract Find(const std::string& code) const { return *universe.FindContract(code); }
    OptionPricer Pricer(const std::string& code, int day = kDay) const
    {
        const Contract option = Find(code);
        return OptionPricer(option, *OptionTermsOf(option), Find("au2704"), day);
    }
    Universe universe { WithChain() };
};

TEST_F(OptionPricing, TheTermsComeFromTheBaseDataOfAFollowingVarietyOnly)
{
    const auto terms = OptionTermsOf(Find("au2704P580"));
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->underlying, "au2704");
    EXPECT_EQ(terms->strike, 580);
    EXPECT_TRUE(terms->put);
    EXPECT_EQ(terms->expiry, 20270325);
    EXPECT_EQ(terms->sigma, 0.18);
    EXPECT_FALSE(OptionTermsOf(Find("au2704")));
    const Universe panels = PanelUniverse();
    EXPECT_FALSE(OptionTermsOf(*panels.FindContract("au2704C600"))) << "the panels' options keep the model's walk";
}

TEST_F(OptionPricing, Black76OnTheTickAndAtLeastOneTick)
{
    const int S = 60000;  // 600.00
    // There are 135 days between the two dates, so T is about 0.37 years.
    const double T = double(DayNumber(20270325) - DayNumber(kDay)) / 365;
    const double call = Veko::OptionTheoreticalPrice(false, 1, 600, 600, 0.18, 0.04, T);
    const int units = Pricer("au2704C600").PriceUnits(S);
    EXPECT_EQ(units % 2, 0) << "au's tick is 0.02";
    // Rounding to the nearest multiple of 2 moves the price by at most 1 unit.
    EXPECT_NEAR(units, call * 100, 1.0);
    EXPECT_EQ(Pricer("au2704C600").PriceUnits(S), Pricer("au2704P600").PriceUnits(S)) << "parity at the money";
    EXPECT_EQ(Pricer("au2704C600").PriceUnits(0), 0) << "no underlying price, no option price";
    // Far out of the money: one tick, never nothing.
    EXPECT_EQ(Pricer("au2704C660").PriceUnits(30000), 2);
    // Seeds that the first strike passes against. As the strike rises, calls may not rise and puts
    // may not fall; equal prices pass, because tick rounding can level them.
    int lastCall = 1 << 30, lastPut = 0;
    for (int strike : kChainStrikes) {
        const int c = Pricer("au2704C" + std::to_string(strike)).PriceUnits(S);
        const int p = Pricer("au2704P" + std::to_string(strike)).PriceUnits(S);
        EXPECT_LE(c, lastCall) << strike;
        EXPECT_GE(p, lastPut) << strike;
        lastCall = c;
        lastPut = p;
    }
}

TEST_F(OptionPricing, PastTheExpiryOrWithoutSigmaTheIntrinsicValue)
{
    // On the day after expiry, 600.00 less the strike of 580 is 20.00, or 2000 units.
    EXPECT_EQ(Pricer("au2704C580", 20270326).PriceUnits(60000), 2000);
    EXPECT_EQ(Pricer("au2704P620", 20270325).PriceUnits(60000), 2000) << "expiring today";
    EXPECT_EQ(Pricer("au2704P580", 20270326).PriceUnits(60000), 2) << "worthless: one tick";
    for (Variety& v : universe.varieties)
        if (v.code == "auo") {
            // A missing volatility and one of zero must act alike. The default day lies before the
            // expiry, so sigma alone leads to the intrinsic value here.
            v.baseData["au2704C580"].erase(6);
            v.baseData["au2704C600"][6] = 0.0;
        }
    EXPECT_EQ(Pricer("au2704C580").PriceUnits(61000), 3000);
    EXPECT_EQ(Pricer("au2704C600").PriceUnits(61000), 1000);
}

TEST_F(OptionPricing, TheLimitsAreTheSettlementPlusAndMinusTheUnderlyingsLimitAmount)
{
    const OptionPricer pricer = Pricer("au2704C600");
    const OptionLimits limits = pricer.Limits(60000, 3600);
    EXPECT_EQ(limits.settlement, pricer.PriceUnits(60000));
    EXPECT_EQ(limits.upper, limits.settlement + 3600);
    // A settlement under 3602 would put the lower limit below one tick, so the floor of 2 takes
    // over.
    EXPECT_EQ(limits.lower, std::max(2, limits.settlement - 3600));
    EXPECT_EQ(OptionPricer::Within(limits.upper + 100, limits), limits.upper);
    // 0 means no price and passes unchanged instead of being raised to the lower limit.
    EXPECT_EQ(OptionPricer::Within(0, limits), 0);
    const OptionLimits deep = Pricer("au2704C660").Limits(54000, 3240);
    EXPECT_EQ(deep.lower, 2) << "the bottom stays a tick";
}

}  // namespace sim::market::optionchaintest
