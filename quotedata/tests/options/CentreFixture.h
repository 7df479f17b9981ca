// Option markets of every kind over a private table: Shanghai and Shenzhen funds with their
// options, copper futures with theirs, and index options of kinds 112 and 152.
#pragma once

#include <string>

#include "../support/ScratchRoot.h"
#include "OptionsStage.h"

namespace optest {

// Fills a fresh stage with markets, groups, subjects and eight options, then lets each test build
// the option tables from them. SetUp stores everything but builds nothing, so a test can add
// options with Option or change the tree before it calls Build. The keys returned by the stage are
// kept as members, and the tests compare the answers of the centre with them.
class OptionsCentreTest : public ScratchRoot {
protected:
    static constexpr int FundKind = 30;
    static constexpr int IndexKind = 10;
    static constexpr int FuturesKind = 100;

    void SetUp() override
    {
        ScratchRoot::SetUp();
        stage.Market(1000, L"SH");
        stage.Market(1001, L"SZ");
        stage.Group(1000, 1, FundKind);
        stage.Group(1000, 2, IndexKind);
        stage.Group(1001, 1, FundKind);
        etf50 = stage.Item(1000, L"510050", 1, L"50ETF");
        etf300sh = stage.Item(1000, L"510300", 1, L"300ETF");
        // A PriceRate of 100 turns the index strike of 3800 into 380000 in the option's record.
        index300 = stage.Item(1000, L"000300", 2, L"沪深300", L"", 100, 2);
        etf300sz = stage.Item(1001, L"159919", 1, L"嘉实300ETF");

        stage.Market(2000, L"SHFE");
        stage.Group(2000, 1, FuturesKind);
        copper = stage.Item(2000, L"cu2405", 1, L"沪铜2405", L"", 10, 0);

        stage.Market(1100, L"SHOP");
        stage.Group(1100, 1, 111);
        stage.Market(1101, L"SZOP");
        stage.Group(1101, 1, 111);
        stage.Market(2010, L"SHFEOP");
        stage.Group(2010, 1, 110);
        stage.Market(2300, L"CFFEX");
        stage.Group(2300, 1, 112);
        stage.Market(2301, L"CFFEX2");
        stage.Group(2301, 1, 152);

        call50 = Option(1100, L"10006001", L"50ETF购3月2500A", L"510050C2403M02500", Entry(L"510050.SH", 0, 2.5));
        put50 = Option(1100, L"10006002", L"50ETF沽3月2500A", L"510050P2403M02500", Entry(L"510050.SH", 1, 2.5));
        call300sh = Option(1100, L"10006003", L"300ETF购3月3800A", L"510300C2403M03800", Entry(L"510300.SH", 0, 3.8));
        call300sz = Option(1101, L"90000001", L"300ETF购3月3800", L"159919C2403M003800", Entry(L"159919.SZ", 0, 3.8));
        copperCall = Option(2010, L"cu2405C70000", L"铜购70000", L"", Entry(L"cu2405.SHFE", 0, 70000));
        copperPut = Option(2010, L"cu2405P70000", L"铜沽70000", L"", Entry(L"cu2405.SHFE", 1, 70000));
        indexCall = Option(2300, L"IO2403-C-3800", L"沪深300购3月3800", L"", Entry(L"000300.SH", 0, 3800));
        // This put names the same subject as indexCall, so index300 has options in two markets.
        // Its group and month come from its own code, MO2403, and not from the subject.
        indexPut = Option(2301, L"MO2403-P-5000", L"中证1000沽3月5000", L"", Entry(L"000300.SH", 1, 5000));
    }

    // The option goes into group 1 of its market, so that group must exist and its kind decides
    // how the option is read.
    STKPTR Option(int marketId, const std::wstring& code, const std::wstring& name, const std::wstring& tradeCode,
                  const Json::Value& entry)
    {
        const STKPTR option = stage.Item(marketId, code, 1, name, tradeCode);
        stage.BaseData(option, entry);
        return option;
    }

    // Rebuilds the tables; the rate stays as it is.
    OptionsDataCenter& Build()
    {
        OptionsDataCenter& centre = stage.Centre();
        // Clearing first lets a test call Build repeatedly on the one centre the stage keeps.
        centre.Clear();
        centre.BuildOptionTables();
        return centre;
    }

    OptionsStage stage;
    STKPTR etf50, etf300sh, index300, etf300sz, copper;
    STKPTR call50, put50, call300sh, call300sz, copperCall, copperPut, indexCall, indexPut;
};

}  // namespace optest
