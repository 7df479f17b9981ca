/*
 * Starts the notice server as its own process and follows one connection through it: the port
 * comes from the READY line and the port file, a login is answered, a notice written to the
 * process's input arrives as a frame, and a stop line ends it with exit code 0.
 */
#include <gtest/gtest.h>

#include "../push/spawned_vksim.h"
#include "../push/wire_client.h"
#include "push/json_text.h"

namespace {

TEST(NoticeProcess, ServesNoticesAddedByControlLines)
{
    char dir[] = "/tmp/vksim_notice_XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string portFile = std::string(dir) + "/notice.port";
    {
        simtest::SpawnedVksim vksim({ "serve", "notice", "--port-file", portFile });
        ASSERT_TRUE(vksim.Started());
        const std::string ready = vksim.ReadLine();  // the port file is written before it
        const int port = simtest::ReadPortFile(portFile);
        EXPECT_EQ(ready, "READY notice " + std::to_string(port));
        ASSERT_GT(port, 0);

        simtest::WireClient c(std::uint16_t(port), sim::Wire::Notice);
        c.Send(sim::NoticeFrame(10, std::string("{\"Token\":\"\",\"UserID\":\"u@1\"}\n") + '\0', false));
        auto f = c.ReadFrame();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type, 10);

        // Written after the login answer was read, so the connection already counts as logged in
        // and receives the notice. Flags 1 marks the compressed body.
        vksim.Write("notice {\"type\":31,\"zlib\":true,\"notice\":{\"title\":\"t\"}}\n");
        f = c.ReadFrame();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type, 31);
        EXPECT_EQ(f->flags, 1);

        vksim.Write("stop\n");
        EXPECT_EQ(vksim.Wait(), 0);
    }
    ::unlink(portFile.c_str());
    ::rmdir(dir);
}

}  // namespace
