// The quote data service interfaces are abstract service interfaces that other libraries reach by
// name; their records start at the values the services rely on.
#include <type_traits>

#include <gtest/gtest.h>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"

namespace {

using namespace Veko;

static_assert(std::is_abstract_v<Interface::BaseQuoteDataSvcI>);
static_assert(std::is_base_of_v<Interface::ServiceInterfaceI, Interface::BaseQuoteDataSvcI>);
static_assert(std::is_abstract_v<Interface::QuoteSubscribeSvcI>);
static_assert(std::is_base_of_v<Interface::ServiceInterfaceI, Interface::QuoteSubscribeSvcI>);

TEST(QuoteServiceRecords, DefaultsMarkEverythingUnset)
{
    BaseMarketData market;
    EXPECT_EQ(market.MarketID, -1);
    EXPECT_EQ(market.Identifier1, -1);
    EXPECT_EQ(market.Market, -1);
    QuotePush push;
    EXPECT_FALSE(push.IsNewQuote || push.IsNewTick || push.IsNewStatic || push.HasFlashFlag);
    EXPECT_FALSE(push.Quote);
}

}  // namespace
