// The trade front in process over the broker fixture's market: two fronts on ports the system
// picks, a key pair made for the test program, and clients that speak the wire themselves.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

#include "broker_fixture.h"
#include "common/request_log.h"
#include "front_client.h"
#include "trade/front/trade_front.h"

namespace sim::trade::testing {

// A 1024-bit RSA pair: the front's private key and the client's public one.
struct TestKeyPair {
    std::shared_ptr<const front::FrontPrivateKey> priv;
    EVP_PKEY* pub { nullptr };
};

inline TestKeyPair MakeKeyPair()
{
    EVP_PKEY* key = EVP_RSA_gen(1024);
    unsigned char* der = nullptr;
    const int length = i2d_PublicKey(key, &der);
    const std::string bytes(reinterpret_cast<const char*>(der), std::size_t(length));
    OPENSSL_free(der);
    return { std::make_shared<const front::FrontPrivateKey>(key), PublicKeyOfDer(bytes) };
}

// Made once for the program: RSA key generation is slow.
inline const TestKeyPair& FrontKeys()
{
    static const TestKeyPair keys = MakeKeyPair();
    return keys;
}
inline const TestKeyPair& OtherKeys()
{
    static const TestKeyPair keys = MakeKeyPair();
    return keys;
}

class FrontTest : public BrokerTest {
protected:
    void SetUp() override
    {
        BrokerTest::SetUp();
        log = std::make_shared<RequestLog>();
        front::FrontSettings settings;
        settings.helloWait = std::chrono::milliseconds(400);
        fronts = std::make_unique<front::TradeFront>(broker, clock, FrontKeys().priv, log, settings);
        ASSERT_TRUE(fronts->Start({ 0, 0 }));
    }
    void TearDown() override
    {
        fronts.reset();
        BrokerTest::TearDown();
    }
    std::uint16_t Port(int front) const { return fronts->Ports().at(std::size_t(front) - 1); }
    // A client of front `front` that said its hello.
    std::unique_ptr<FrontClient> Client(int front = 1)
    {
        auto c = std::make_unique<FrontClient>(Port(front));
        EXPECT_EQ(c->Hello(FrontKeys().pub).value_or("(none)"), "VKTS");
        return c;
    }
    // A client logged in as `user`.
    std::unique_ptr<FrontClient> LoggedIn(const std::string& user = "demo", const std::string& password = "demo",
                                          int front = 1)
    {
        auto c = Client(front);
        const auto answer = c->Login(user, password);
        EXPECT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer.empty() ? "" : answer[0][4], "Y");
        return c;
    }
    std::string Control(const std::string& line) { return fronts->Control(line); }

    std::shared_ptr<RequestLog> log;
    std::unique_ptr<front::TradeFront> fronts;
};

}  // namespace sim::trade::testing
