// A vksim process driven through its control lines, for the trade simulator's process tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../push/spawned_vksim.h"
#include "common/install_files.h"
#include "push/json_text.h"
#include "sdk/json/value.h"

namespace sim::trade::testing {

using namespace std::chrono_literals;

inline std::string ReadFile(const std::string& path)
{
    return ReadWholeFile(path).value_or("");
}

// A vksim process driven through its control lines.
class Vksim {
public:
    bool Start(const std::vector<std::string>& args)
    {
        m_process = std::make_unique<simtest::SpawnedVksim>(args);
        return m_process->Started();
    }
    std::string ReadLine(std::chrono::milliseconds timeout = 10s) { return m_process->ReadLine(timeout); }
    void Kill() { m_process->Kill(); }
    // The exit code, -1 while it runs on.
    int Wait(std::chrono::milliseconds timeout = 10s) { return m_process->Wait(timeout); }
    // The port of a "READY <name> <port>" line.
    std::uint16_t Ready(const std::string& name)
    {
        const std::string line = ReadLine();
        EXPECT_EQ(line.rfind("READY " + name + " ", 0), 0u) << line;
        return line.rfind("READY " + name + " ", 0) == 0 ? std::uint16_t(std::stoi(line.substr(7 + name.size()))) : 0;
    }
    // Sends a control line and returns the answer: "DONE <line>" or "ERROR <line>"; lines
    // printed before it go to `output`.
    std::string Control(const std::string& line, std::vector<std::string>* output = nullptr)
    {
        m_process->Write(line + "\n");
        for (;;) {
            const std::string answer = ReadLine();
            if (answer.empty() || answer == "DONE " + line || answer == "ERROR " + line)
                return answer;
            if (output)
                output->push_back(answer);
        }
    }
    Json::Value Book(const std::string& user)
    {
        std::vector<std::string> output;
        EXPECT_EQ(Control("book " + user, &output), "DONE book " + user);
        Json::Value book;
        EXPECT_EQ(output.size(), 1u);
        EXPECT_TRUE(!output.empty() && ParseUtf8Json(output[0], book));
        return book;
    }

private:
    std::unique_ptr<simtest::SpawnedVksim> m_process;
};

}  // namespace sim::trade::testing
