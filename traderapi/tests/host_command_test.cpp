// vktraderhost's input: its options and its command lines.
#include <gtest/gtest.h>

#include "HostCommand.h"

namespace {

using Veko::TraderHost::HostCommand;
using Veko::TraderHost::ParseCommand;
using Veko::TraderHost::ParseOptions;
using Kind = HostCommand::Kind;

TEST(HostCommand, LinesBecomeCommandsAndAnythingElseIsToldWhy)
{
    struct Case {
        const char* line;
        Kind kind;
        const char* exchange;
        const char* instrument;
        double price;
        int volume;
        const char* orderRef;
    };
    const Case cases[] = {
        { "buy SHFE.rb2705 3512 2", Kind::Buy, "SHFE", "rb2705", 3512, 2, "" },
        { "  sell   au2706 612.34 1 ", Kind::Sell, "", "au2706", 612.34, 1, "" },
        { "cancel 17", Kind::Cancel, "", "", 0, 0, "17" },
        { "orders", Kind::Orders, "", "", 0, 0, "" },
        { "trades", Kind::Trades, "", "", 0, 0, "" },
        { "positions", Kind::Positions, "", "", 0, 0, "" },
        { "fund", Kind::Fund, "", "", 0, 0, "" },
        { "quit", Kind::Quit, "", "", 0, 0, "" },
        { "", Kind::None, "", "", 0, 0, "" },
        { "# a note", Kind::None, "", "", 0, 0, "" },
        // Not understood: no order may come of a line that is half right.
        { "buy rb2705 3512", Kind::Bad, "", "", 0, 0, "" },
        { "buy rb2705 nan 1", Kind::Bad, "", "", 0, 0, "" },
        { "buy rb2705 inf 1", Kind::Bad, "", "", 0, 0, "" },
        { "buy rb2705 1e999 1", Kind::Bad, "", "", 0, 0, "" },
        { "buy rb2705 -1 1", Kind::Bad, "", "", 0, 0, "" },
        { "buy rb2705 35x 1", Kind::Bad, "", "", 0, 0, "" },
        { "sell rb2705 3512 0", Kind::Bad, "", "", 0, 0, "" },
        { "sell rb2705 3512 1.5", Kind::Bad, "", "", 0, 0, "" },
        { "sell rb2705 3512 99999999999", Kind::Bad, "", "", 0, 0, "" },
        { "buy .rb2705 1 1", Kind::Bad, "", "", 0, 0, "" },
        { "buy SHFE. 1 1", Kind::Bad, "", "", 0, 0, "" },
        { "cancel", Kind::Bad, "", "", 0, 0, "" },
        { "fund now", Kind::Bad, "", "", 0, 0, "" },
        { "BUY rb2705 1 1", Kind::Bad, "", "", 0, 0, "" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        const HostCommand command = ParseCommand(test.line);
        EXPECT_EQ(command.kind, test.kind);
        EXPECT_EQ(command.exchange, test.exchange);
        EXPECT_EQ(command.instrument, test.kind == Kind::Bad ? command.instrument : test.instrument);
        if (test.kind == Kind::Bad) {
            EXPECT_FALSE(command.error.empty());
            continue;
        }
        EXPECT_DOUBLE_EQ(command.price, test.price);
        EXPECT_EQ(command.volume, test.volume);
        EXPECT_EQ(command.orderRef, test.orderRef);
    }
}

TEST(HostCommand, OptionsNeedAFrontAndAUserAndNeverTakeAPassword)
{
    std::string error;
    const auto options =
        ParseOptions({ "--front", "tcp://127.0.0.1:1", "--front", "tcp://127.0.0.1:2", "--user", "u", "--broker", "b" }, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->fronts, (std::vector<std::string> { "tcp://127.0.0.1:1", "tcp://127.0.0.1:2" }));
    EXPECT_EQ(options->user, "u");
    EXPECT_EQ(options->broker, "b");
    EXPECT_EQ(options->loginSeconds, 30);

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
             {},
             { "--user", "u" },
             { "--front", "tcp://127.0.0.1:1" },
             { "--front", "tcp://127.0.0.1:1", "--user" },
             { "--front", "tcp://127.0.0.1:1", "--user", "u", "--password", "p" },
             { "--front", "tcp://127.0.0.1:1", "--user", "u", "--login-seconds", "0" },
             { "--front", "tcp://127.0.0.1:1", "--user", "u", "--login-seconds", "x" } }) {
        error.clear();
        EXPECT_FALSE(ParseOptions(args, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
