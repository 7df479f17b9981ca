// The trade front as a process: `vksim quote --trade-port --front-port` with the build tree's
// test key pair, spoken to by the test's own client of the wire, its book checked against the
// STEP wire and the simulator's `book` line; and the pair itself.
#include <gtest/gtest.h>

#include <dirent.h>
#include <openssl/rsa.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "../quote/quote_client.h"
#include "front_client.h"
#include "step_client.h"
#include "vksim_driver.h"

namespace sim::trade::testing {
namespace {

// A key the front does not hold.
EVP_PKEY* MakeStrangerKey()
{
    // The caller owns the key and frees it with EVP_PKEY_free. It has the same 1024 bits as the
    // test pair, so a hello made with it differs in the key and not in the key size.
    return EVP_RSA_gen(1024);
}

// Each test gets its own folder, public key and simulator process. The port members are filled by
// StartQuote or by the test itself, and that has to happen before Client or LoggedIn is called.
class FrontProcess : public ::testing::Test {
protected:
    // After a skip or a failed assertion here, gtest leaves out the test body but still runs
    // TearDown, which therefore has to cope with an empty root and a null key.
    void SetUp() override
    {
        if (!VEKO_FRONT_TEST_KEY_MADE)
            GTEST_SKIP() << "an operator's public key is embedded: the build tree has no test pair";
        // mkdtemp writes the unique name over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char dir[] = "/tmp/tfrontprocXXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        root = dir;
        publicKey = PublicKeyOfDer(ReadFile(FRONT_TEST_KEY_DER));
        ASSERT_NE(publicKey, nullptr);
    }
    void TearDown() override
    {
        // EVP_PKEY_free accepts null, which is what a skipped test leaves here.
        EVP_PKEY_free(publicKey);
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
    // `vksim quote` on a manual clock with the STEP wire and two fronts.
    void StartQuote(const std::vector<std::string>& extra = {})
    {
        // Port 0 lets the system pick free ports, so the real numbers are known only from the
        // ready lines. Giving --front-port twice starts two fronts.
        std::vector<std::string> args { "quote", "--template", quote::testing::TemplatePath(), "--pump-ms", "0",
                                        "--clock", "manual", "--trade-port", "0", "--front-port", "0", "--front-port",
                                        "0", "--front-port-file", root + "/fronts", "--front-key", FRONT_TEST_KEY_PEM };
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(sim.Start(args));
        sim.Ready("quote");
        sim.Ready("quotepush");
        tradePort = sim.Ready("trade");
        // A braced list is evaluated from left to right, so the first front line read becomes
        // front 1 and the second front 2. The port file is then expected to list them in that
        // order, one a line.
        frontPorts = { sim.Ready("front"), sim.Ready("front") };
        ASSERT_NE(frontPorts[1], 0);
        EXPECT_EQ(ReadFile(root + "/fronts"),
                  std::to_string(frontPorts[0]) + "\n" + std::to_string(frontPorts[1]) + "\n");
    }
    // Fronts are counted from 1, so front 1 is frontPorts[0]. A front that was not started makes
    // at() throw, as does 0, which wraps to a huge index.
    std::unique_ptr<FrontClient> Client(int front = 1)
    {
        auto c = std::make_unique<FrontClient>(frontPorts.at(std::size_t(front) - 1));
        // The hello must come before any request. A missing reply is turned into "(none)", so the
        // failure message shows it.
        EXPECT_EQ(c->Hello(publicKey).value_or("(none)"), "VKTS");
        return c;
    }
    // Field 4 of an answer is "Y" when the request was accepted and "N" when refused. The check is
    // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<FrontClient> LoggedIn(int front = 1)
    {
        auto c = Client(front);
        const auto answer = c->Login();
        EXPECT_TRUE(!answer.empty() && answer[0][4] == "Y");
        return c;
    }

    std::string root;
    EVP_PKEY* publicKey { nullptr };
    Vksim sim;
    std::uint16_t tradePort { 0 };
    std::vector<std::uint16_t> frontPorts;
};

TEST_F(FrontProcess, ABuyAtTheAskIsPushedWorkingTradedAndFilledAndBothWiresShowIt)
{
    // An ASSERT inside StartQuote leaves only StartQuote. This wrapper is what stops the test when
    // the process did not come up.
    ASSERT_NO_FATAL_FAILURE(StartQuote());
    auto c = LoggedIn();
    const auto depth = c->Ask(6017, { "demo", "", "SHFE", "rb2705" });
    ASSERT_EQ(depth.size(), 1u);
    // In a depth answer the test takes field 29 as the ask price, 30 as the lots at the ask, 27 as
    // the bid and 21 as the lower limit. Prices stay text and are converted only where a number is
    // needed.
    const std::string ask = depth[0][29];
    ASSERT_NE(ask, "0");
    const long long before = CentsOf(c->Ask(6012, { "demo", "" })[0][8]);

    std::vector<FrontRecord> pushes;
    const auto answer = c->Answer(c->SendOrder("SHFE", "rb2705", '0', '0', 1, std::stod(ask), "1"), &pushes);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][4], "Y");
    pushes = c->Pushes(3);
    ASSERT_EQ(pushes.size(), 3u);
    // Kind and order state are joined so that one comparison checks both: "O1" is an order push
    // for a working order, "O3" one for a filled order, and "T" is the trade.
    EXPECT_EQ(pushes[0].Kind() + pushes[0][10], "O1");
    EXPECT_EQ(pushes[1].Kind() + pushes[1][10], "O3");
    EXPECT_EQ(pushes[2].Kind(), "T");
    EXPECT_EQ(std::stod(pushes[2][11]), std::stod(ask));
    EXPECT_EQ(pushes[2][12], "1");

    // The STEP wire lists the same order and fill, and both wires the position.
    StepClient step(tradePort);
    ASSERT_TRUE(step.Login());
    const Json::Value orders = step.Ask(6019), trades = step.Ask(6013), positions = step.Ask(6014);
    // Element 0 of a STEP answer is its header, so one record gives a size of 2 and sits at index
    // 1.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(Field(orders[1u], L"65"), pushes[0][2]);
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(Field(trades[1u], L"66"), pushes[2][14]);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(Field(positions[1u], L"135"), "1");
    const auto held = c->Ask(6014, { "demo", "", "", "" });
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0][9], "1");
    // Available dropped by the margin (10 % of the value) and the commission (0.01 % and 1 a lot).
    const double value = std::stod(ask) * 10;
    const long long after = CentsOf(c->Ask(6012, { "demo", "" })[0][8]);
    // Each part is rounded to cents on its own. At an ask of 3000 the value is 30000, the margin
    // 300000 cents, the rate commission 300 and the lot commission 100, so available drops by
    // 300400 cents.
    EXPECT_EQ(before - after, std::llround(value * 0.10 * 100) + std::llround(value * 0.0001 * 100) + 100);
    // The control line reads the book directly, so this ties the amount sent on the front's wire
    // to the simulator's own figure.
    EXPECT_EQ(CentsOf(Field(sim.Book("demo")[L"fund"], L"93")), after);
}

TEST_F(FrontProcess, ALimitAtTheLowerLimitRestsUntilTheMarketIsThereAndPartialFillsComeFirst)
{
    ASSERT_NO_FATAL_FAILURE(StartQuote());
    auto c = LoggedIn();
    const auto depth = c->Ask(6017, { "demo", "", "SHFE", "rb2705" });
    ASSERT_EQ(depth.size(), 1u);
    const std::string lower = depth[0][21];
    // A buy at the day's lower limit is below the current ask, so it is accepted and then pushed
    // as working, with no trade.
    ASSERT_EQ(c->Answer(c->SendOrder("SHFE", "rb2705", '0', '0', 1, std::stod(lower), "low"))[0][4], "Y");
    ASSERT_EQ(c->Pushes(1).at(0)[10], "1");
    const std::string clock = depth[0][25];
    EXPECT_EQ(sim.Control("advance 60000"), "DONE advance 60000");
    // Silence is the expected result, so the wait is cut to 300 ms; it would otherwise be spent in
    // full on every passing run.
    EXPECT_TRUE(c->Pushes(1, std::chrono::milliseconds(300)).empty());  // still resting
    EXPECT_EQ(sim.Control("limit rb2705 down"), "DONE limit rb2705 down");
    const auto filled = c->Pushes(2);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0][10], "3");
    EXPECT_EQ(std::stod(filled[1][11]), std::stod(lower));
    // The price goes back to the model so that the second half starts from an ordinary ask and not
    // from the limit.
    EXPECT_EQ(sim.Control("price rb2705 model"), "DONE price rb2705 model");

    // A partial fill pushes "2" before "3".
    EXPECT_EQ(sim.Control("partial on"), "DONE partial on");
    const auto now = c->Ask(6017, { "demo", "", "SHFE", "rb2705" });
    const std::string ask = now[0][29];
    // Two lots more than the ask offers: with 10 on offer the order is for 12, so the quantity
    // shown cannot fill it whole.
    const int lots = std::stoi(now[0][30]) + 2;
    ASSERT_EQ(c->Answer(c->SendOrder("SHFE", "rb2705", '0', '0', lots, std::stod(ask), "part"))[0][4], "Y");
    const auto partly = c->Pushes(3);
    ASSERT_EQ(partly.size(), 3u);
    EXPECT_EQ(partly[0][10], "1");
    EXPECT_EQ(partly[1][10], "2");
    EXPECT_EQ(sim.Control("partial off"), "DONE partial off");
    // Holding the price at the order's own limit with partial fills off lets the remainder trade
    // in one go.
    EXPECT_EQ(sim.Control("price rb2705 " + ask), "DONE price rb2705 " + ask);
    const auto rest = c->Pushes(2);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0][10], "3");
    // Field 13 is the volume filled so far and not that of the last fill, so the final push must
    // carry the whole order.
    EXPECT_EQ(rest[0][13], std::to_string(lots));
}

TEST_F(FrontProcess, MoneyStaysWholeOverAMixedRunAndAReconnect)
{
    ASSERT_NO_FATAL_FAILURE(StartQuote());
    auto c = LoggedIn();
    std::vector<FrontRecord> seen;  // every push, in order
    // Pushes can arrive ahead of an answer. Both helpers move them into seen, because the checks
    // at the end compare seen with the book and a lost push would look like a missing state
    // change.
    auto ask = [&](int command, const std::vector<std::string>& fields) {
        std::vector<FrontRecord> pushes;
        auto answer = c->Ask(command, fields, &pushes);
        seen.insert(seen.end(), pushes.begin(), pushes.end());
        return answer;
    };
    auto order = [&](char side, char offset, int lots, const std::string& price, const std::string& ref) {
        std::vector<FrontRecord> pushes;
        auto answer = c->Answer(c->SendOrder("SHFE", "rb2705", side, offset, lots, std::stod(price), ref), &pushes);
        seen.insert(seen.end(), pushes.begin(), pushes.end());
        // With no answer the helper returns an empty text, which fails the caller's comparison
        // instead of indexing an empty list.
        return answer.empty() ? std::string() : answer[0][4];
    };
    auto settle = [&] {  // the pushes still on their way come before a query's answer
        ask(6012, { "demo", "" });
    };
    const auto depth = ask(6017, { "demo", "", "SHFE", "rb2705" });
    const std::string best = depth[0][29], bid = depth[0][27], lower = depth[0][21];

    EXPECT_EQ(order('0', '0', 2, best, "a"), "Y");
    // From here a match gives one lot at a time: "b" asks for three, gets one at once and a second
    // when the price is fixed below.
    EXPECT_EQ(sim.Control("partial 1"), "DONE partial 1");
    EXPECT_EQ(order('0', '0', 3, best, "b"), "Y");
    EXPECT_EQ(sim.Control("price rb2705 " + best), "DONE price rb2705 " + best);
    settle();
    EXPECT_EQ(sim.Control("partial off"), "DONE partial off");
    // Holding starts before the price moves again, so the third lot of "b" stays open for the
    // cancel. The net position checked later depends on this order of steps.
    EXPECT_EQ(sim.Control("hold on"), "DONE hold on");
    EXPECT_EQ(sim.Control("price rb2705 model"), "DONE price rb2705 model");
    std::string numberB;
    // The cancel needs the order number from field 3, found through the test's own reference in
    // field 22. Later pushes overwrite earlier ones, so the latest number is used.
    for (const auto& p : seen)
        if (p.Kind() == "O" && p.fields.at(22) == "b")
            numberB = p[3];
    ASSERT_FALSE(numberB.empty());
    ask(6022, { "demo", "", "", "0", "", "", "", "", "SHFE", numberB, "0", "0.00000", "rb2705", "0", "0", "", "" });
    EXPECT_EQ(sim.Control("hold off"), "DONE hold off");
    // The refusal is good for one order: "c" gets it, and "d" right after is accepted.
    EXPECT_EQ(sim.Control("reject 1 资金不足"), "DONE reject 1 资金不足");
    EXPECT_EQ(order('0', '0', 1, best, "c"), "N");
    // At the lower limit "d" rests unfilled, which gives the run a cancel of an untouched order
    // beside the cancel of the partly filled "b".
    EXPECT_EQ(order('0', '0', 1, lower, "d"), "Y");
    settle();
    std::string numberD;
    for (const auto& p : seen)
        if (p.Kind() == "O" && p.fields.at(22) == "d")
            numberD = p[3];
    ask(6022, { "demo", "", "", "0", "", "", "", "", "SHFE", numberD, "0", "0.00000", "rb2705", "0", "0", "", "" });
    EXPECT_EQ(order('1', '2', 1, bid, "e"), "Y");
    settle();

    // The book is read only after the last settle, so seen already holds the pushes for the state
    // it shows.
    const Json::Value book = sim.Book("demo");
    // Each order is pushed once per state change: no push repeats an order's state and volume.
    std::set<std::string> states;
    std::map<std::string, long long> filled;
    std::set<std::string> tradeIds;
    long long net = 0;
    for (const auto& p : seen) {
        if (p.Kind() == "O") {
            // insert reports false for a key that is already there, so a repeated push fails here
            // and its raw text is printed.
            EXPECT_TRUE(states.insert(p[2] + "/" + p[3] + "/" + p[10] + "/" + p[13] + "/" + p[22]).second) << p.raw;
        }
        if (p.Kind() == "T") {
            EXPECT_TRUE(tradeIds.insert(p[14]).second) << p.raw;
            // Buys count up and sells down: 2 from "a", 1 and 1 from "b", less 1 from "e", gives
            // 3.
            net += (p[6] == "0" ? 1 : -1) * std::stoll(p[12]);
        }
    }
    // The fills pushed are the book's trades, and they add up to the position.
    std::set<std::string> booked;
    for (const auto& t : book[L"trades"])
        booked.insert(Field(t, L"66"));
    EXPECT_EQ(tradeIds, booked);
    long long held = 0;
    // Field 112 is "0" for a long position. Others are subtracted, so the sum can be compared with
    // the signed fills.
    for (const auto& p : book[L"positions"])
        held += (Field(p, L"112") == "0" ? 1 : -1) * std::stoll(Field(p, L"135"));
    EXPECT_EQ(net, held);
    EXPECT_EQ(net, 2 + 2 - 1);  // "b" filled a lot at once and one on the fixed price's tick before its cancel
    std::set<std::string> cancelled;
    for (const auto& o : book[L"orders"])
        if (Field(o, L"156") == "4" || Field(o, L"156") == "5")
            cancelled.insert(Field(o, L"156"));
    EXPECT_EQ(cancelled, (std::set<std::string> { "4", "5" }));
    // No state change went unpushed: each order's last push is the book's state.
    std::map<std::string, std::string> lastPushed;
    // Pushes come in order, so the last one written for a number is its latest state. Those with
    // number "0" match no order in the book and would spoil the size comparison.
    for (const auto& p : seen)
        if (p.Kind() == "O" && p[2] != "0")
            lastPushed[p[2]] = p[10];
    EXPECT_EQ(lastPushed.size(), book[L"orders"].size());
    // Looking up a number that was never pushed yields an empty text, which differs from the
    // booked state, so a missing push fails here too.
    for (const auto& o : book[L"orders"])
        EXPECT_EQ(lastPushed[Field(o, L"65")], Field(o, L"156")) << Field(o, L"65");

    // After a drop and a new login, the queries list every order and fill exactly once.
    EXPECT_EQ(sim.Control("front drop"), "DONE front drop");
    EXPECT_TRUE(c->ClosedByPeer());
    // The new login goes to the other front, which shows that the orders belong to the shared book
    // and not to a connection or a front.
    c = LoggedIn(2);
    // Multisets keep duplicates, so an order or fill listed twice makes the comparison fail; a set
    // would hide it.
    std::multiset<std::string> listed, fills;
    for (const auto& r : c->Ask(6019, { "demo", "", "", "", "", "", "" }))
        listed.insert(r[7]);
    for (const auto& r : c->Ask(6013, { "demo", "", "", "", "", "", "" }))
        fills.insert(r[13]);
    std::multiset<std::string> bookedOrders;
    for (const auto& o : book[L"orders"])
        bookedOrders.insert(Field(o, L"65"));
    EXPECT_EQ(listed, bookedOrders);
    EXPECT_EQ(fills, std::multiset<std::string>(booked.begin(), booked.end()));
}

TEST_F(FrontProcess, ALoginRefusedOnOneFrontIsAcceptedOnTheOtherAndNoPasswordIsLogged)
{
    ASSERT_NO_FATAL_FAILURE(StartQuote({ "--log-json", root + "/log.json", "--account", "demo:demo", "--account", "ana:秘密pw" }));
    EXPECT_EQ(sim.Control("front refuse-login -3 密码错误 1 1"), "DONE front refuse-login -3 密码错误 1 1");
    const auto refused = Client(1)->Login();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0][5], "-3");
    // fields holds the bytes as they came, hence the comparison with GBK text. The index operator,
    // used for the broker's refusal below, gives UTF-8.
    EXPECT_EQ(refused[0].fields.at(6), Gbk("密码错误"));
    EXPECT_EQ(Client(2)->Login()[0][4], "Y");
    // The broker's own refusal acts on this wire too.
    EXPECT_EQ(sim.Control("refuse-login -5 已锁定 1"), "DONE refuse-login -5 已锁定 1");
    EXPECT_EQ(Client(2)->Login()[0][6], "已锁定");
    EXPECT_EQ(Client(1)->Login("ana", "秘密pw")[0][4], "Y");
    const std::string logged = ReadFile(root + "/log.json");
    EXPECT_NE(logged.find("|6011|"), std::string::npos);
    // The log replaces the password by its length on the wire. In GBK the two Chinese characters
    // take two bytes each and "pw" two more, making 6; UTF-8 would give 8.
    EXPECT_NE(logged.find("ana|<6 bytes>|"), std::string::npos);
    EXPECT_EQ(logged.find("秘密"), std::string::npos);
    // This account's name equals its password, so "demo" alone may well appear in the log. Only
    // the two side by side as neighbouring fields would show a logged password.
    EXPECT_EQ(logged.find("|demo|demo|"), std::string::npos);
}

TEST_F(FrontProcess, FaultLinesReachTheWire)
{
    ASSERT_NO_FATAL_FAILURE(StartQuote());
    auto c = LoggedIn();
    // A hello under another key closes its own connection only.
    {
        FrontClient stranger(frontPorts[0]);
        const auto other = MakeStrangerKey();
        stranger.SendRaw(stranger.MakeHello(other));
        // The session in c stays open meanwhile, and the next step reads from it, which proves
        // that the other link was unharmed.
        EXPECT_TRUE(stranger.ClosedByPeer());
        EVP_PKEY_free(other);
    }
    EXPECT_EQ(sim.Control("front e-frame"), "DONE front e-frame");
    EXPECT_EQ(c->ReadPayload().value_or("").substr(0, 1), "E");
    EXPECT_EQ(sim.Control("front big-frame"), "DONE front big-frame");
    std::size_t length = 0;
    // No payload is returned for the oversized frame, so the announced length comes back through
    // the separate argument.
    EXPECT_FALSE(c->ReadPayload(std::chrono::seconds(3), &length));
    EXPECT_EQ(length, 4089u);

    auto d = LoggedIn(2);
    EXPECT_EQ(sim.Control("front split 5"), "DONE front split 5");
    d->Send(6012, { "demo", "" });
    std::size_t reads = 0;
    std::string frame;
    // TCP may join pieces that were sent apart, so the exact size of a read is not fixed. The loop
    // only requires that no read exceeds 40 bytes and that the frame took more than two.
    while (!FrontClient::WholeFrame(frame)) {
        const std::string some = d->ReadSome();
        ASSERT_FALSE(some.empty());
        EXPECT_LE(some.size(), 40u);
        frame += some;
        ++reads;
    }
    EXPECT_GT(reads, 2u);
    EXPECT_EQ(FrontRecord(d->Decode(frame).value_or("")).Kind(), "A");
    EXPECT_EQ(sim.Control("front split 0"), "DONE front split 0");

    // A ten-byte text travels plain in nineteen bytes and is answered.
    const std::string text = "R||9|6038|";
    ASSERT_EQ(d->Frame(text).size(), 19u);
    d->SendText(text);
    // The 9 is the request number in the third field of the text, by which the answer is found.
    EXPECT_EQ(d->Answer(9).at(0)[1], "6038");
    // "drop" closes this wire's links too.
    EXPECT_EQ(sim.Control("drop"), "DONE drop");
    EXPECT_TRUE(d->ClosedByPeer());
}

// Every file under a folder, recursively.
void ListFiles(const std::string& folder, std::vector<std::string>& out)
{
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened adds nothing, so the caller has to check that the list is not
    // empty.
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Following "." or ".." would make the recursion run without end.
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat does not follow links, so a symbolic link counts as neither folder nor file and
        // cannot lead the walk into a loop.
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            ListFiles(path, out);
        else if (S_ISREG(st.st_mode))
            out.push_back(path);
    }
    ::closedir(dir);
}

TEST(FrontKeyPair, ThePublicHalfIs140BytesOfRsaPublicKeyAndNoPrivateKeyIsStaged)
{
    if (!VEKO_FRONT_TEST_KEY_MADE)
        GTEST_SKIP() << "an operator's public key is embedded: the build tree has no test pair";
    const std::string der = ReadFile(FRONT_TEST_KEY_DER);
    // A 1024-bit modulus takes 132 bytes with its leading zero and header, a three-byte exponent
    // 5, and the outer sequence header 3: 140 in all.
    ASSERT_EQ(der.size(), 140u);
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    RSA* rsa = d2i_RSAPublicKey(nullptr, &p, long(der.size()));
    ASSERT_NE(rsa, nullptr);
    EXPECT_EQ(RSA_bits(rsa), 1024);
    RSA_free(rsa);
#pragma GCC diagnostic pop
    struct stat st {};
    ASSERT_EQ(::stat(FRONT_TEST_KEY_PEM, &st), 0);
    // The mask keeps the group and other bits: mode 0600 leaves 0 and passes, while 0640 leaves
    // 0040 and fails.
    EXPECT_EQ(st.st_mode & 0077, 0u);  // the private half is its owner's alone

    const char* stage = std::getenv("VEKO_STAGE_DIR");
    std::vector<std::string> files;
    ListFiles(stage ? stage : "stage", files);
    // Without this an empty or misplaced stage would pass, since the loop would have nothing to
    // check.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        // Taking at least 4 before subtracting keeps the unsigned size from wrapping: a path of
        // three characters is compared whole.
        EXPECT_NE(file.substr(std::max<std::size_t>(file.size(), 4) - 4), ".pem") << file;
        if (file.find("/Cfg/") != std::string::npos) {
            EXPECT_EQ(ReadFile(file).find("PRIVATE KEY"), std::string::npos) << file;
        }
    }
}

TEST(FrontOptions, AFrontNeedsItsKeyWhichIsNeverReadFromCfg)
{
    char dir[] = "/tmp/tfrontoptXXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string root = dir;
    ::mkdir((root + "/Cfg").c_str(), 0700);
    std::error_code copied;
    std::filesystem::copy_file(FRONT_TEST_KEY_PEM, root + "/Cfg/front.pem", copied);
    ::close(::open((root + "/notakey.pem").c_str(), O_CREAT | O_WRONLY, 0600));
    // Each command line has one reason to be refused: no key, a key under Cfg, an empty key file,
    // a port above 65535, a port file without a front, and a quote front without a key.
    for (const auto& args : std::vector<std::vector<std::string>> {
             { "trade", "--front-port", "0" },
             { "trade", "--front-port", "0", "--front-key", root + "/Cfg/front.pem" },
             { "trade", "--front-port", "0", "--front-key", root + "/notakey.pem" },
             { "trade", "--front-port", "70000", "--front-key", FRONT_TEST_KEY_PEM },
             { "trade", "--front-port-file", root + "/f" },
             { "quote", "--front-port", "0" } }) {
        Vksim sim;
        ASSERT_TRUE(sim.Start(args));
        // The process must give up before it prints a ready line, and then exit with status 2.
        EXPECT_EQ(sim.ReadLine(5s), "") << args.back();
        EXPECT_EQ(sim.Wait(), 2) << args.back();
    }
    std::filesystem::remove_all(root);
}

TEST_F(FrontProcess, TheTradeSimulatorAloneServesAFrontOverItsBook)
{
    ASSERT_TRUE(sim.Start({ "trade", "--clock", "manual", "--front-port", "0", "--front-key", FRONT_TEST_KEY_PEM,
                            "--front-port-file", root + "/fronts" }));
    // Started alone, the trade simulator is ready with its STEP wire first and then the front;
    // there are no quote lines to read.
    tradePort = sim.Ready("trade");
    frontPorts = { sim.Ready("front") };
    EXPECT_EQ(ReadFile(root + "/fronts"), std::to_string(frontPorts[0]) + "\n");
    auto c = LoggedIn();
    const auto depth = c->Ask(6017, { "demo", "", "SHFE", "rb2705" });
    ASSERT_EQ(c->Answer(c->SendOrder("SHFE", "rb2705", '0', '0', 1, std::stod(depth.at(0)[29]), "x"))[0][4], "Y");
    EXPECT_EQ(c->Pushes(3).size(), 3u);
    EXPECT_EQ(sim.Book("demo")[L"trades"].size(), 1u);
    // An unknown front command is answered with ERROR and the process goes on serving, as the next
    // steps need.
    EXPECT_EQ(sim.Control("front nonsense"), "ERROR front nonsense");
    EXPECT_EQ(sim.Control("drop demo"), "DONE drop demo");
    EXPECT_TRUE(c->ClosedByPeer());
    sim.Control("stop");
    EXPECT_EQ(sim.Wait(), 0);

    // The quote simulator serves a front without the STEP wire too.
    Vksim quotes;
    ASSERT_TRUE(quotes.Start({ "quote", "--template", quote::testing::TemplatePath(), "--pump-ms", "0", "--clock",
                               "manual", "--front-port", "0", "--front-key", FRONT_TEST_KEY_PEM }));
    quotes.Ready("quote");
    quotes.Ready("quotepush");
    // Client and LoggedIn read this member, so replacing it points them at the second process; the
    // first has already exited.
    frontPorts = { quotes.Ready("front") };
    EXPECT_EQ(LoggedIn()->Ask(6017, { "demo", "", "SHFE", "rb2705" }).at(0)[7], "rb2705");
    quotes.Control("stop");
    EXPECT_EQ(quotes.Wait(), 0);
}

}  // namespace
}  // namespace sim::trade::testing
