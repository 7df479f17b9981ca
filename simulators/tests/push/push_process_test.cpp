#include <gtest/gtest.h>

#include <fstream>

#include "push/json_text.h"
#include "spawned_vksim.h"
#include "wire_client.h"

namespace {

using namespace std::chrono_literals;

class PushProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/vksim_push_XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        folder = dir;
    }
    void TearDown() override
    {
        for (const char* name : { "/push.port", "/scenario.json" })
            ::unlink((folder + name).c_str());
        ::rmdir(folder.c_str());
    }
    std::string folder;
};

TEST_F(PushProcess, ServesTheScenarioAndTakesControlLines)
{
    std::ofstream(folder + "/scenario.json")
        << R"({"users":[{"orgcode":"8888","user_id":"u1","auth_token":"t"}],
              "injections":[{"orgcode":"8888","user_id":"u1","message":{"msg_type":"2","content":"hello"}}]})";
    simtest::SpawnedVksim vksim({ "push", "--port-file", folder + "/push.port", "--scenario", folder + "/scenario.json" });
    ASSERT_TRUE(vksim.Started());
    const std::string ready = vksim.ReadLine();  // the port file is written before it
    const int port = simtest::ReadPortFile(folder + "/push.port");
    EXPECT_EQ(ready, "READY push " + std::to_string(port));
    ASSERT_GT(port, 0);

    simtest::WireClient c(std::uint16_t(port), sim::Wire::Push);
    c.Send(sim::PushFrame(1, 2, "{\"auth_token\":\"t\",\"last_msg_id\":\"\",\"method\":\"1\",\"orgcode\":\"8888\",\"user_id\":\"u1\"}\n", false));
    auto f = c.ReadFrame();
    ASSERT_TRUE(f);
    Json::Value body;
    ASSERT_TRUE(sim::ParseUtf8Json(f->body, body));
    EXPECT_EQ(body[L"msg_list"][0][L"content"].asString(), L"hello");

    vksim.Write("inject {\"orgcode\":\"8888\",\"user_id\":\"u1\",\"zlib\":true,\"message\":{\"msg_type\":\"5\"}}\n");
    f = c.ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, 2);
    EXPECT_EQ(f->flags, 1);

    vksim.Write("stop\n");
    EXPECT_EQ(vksim.Wait(), 0);
}

TEST_F(PushProcess, ABadScenarioStopsTheStart)
{
    std::ofstream(folder + "/scenario.json") << R"({"injections":[{"message":{}}]})";
    simtest::SpawnedVksim vksim({ "push", "--port-file", folder + "/push.port", "--scenario", folder + "/scenario.json" });
    ASSERT_TRUE(vksim.Started());
    EXPECT_EQ(vksim.Wait(), 2);
    simtest::SpawnedVksim unknown({ "push", "--colour", "red" });
    EXPECT_EQ(unknown.Wait(), 2);
}

}  // namespace
