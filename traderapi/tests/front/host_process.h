// vktraderhost run as the staged program, read a line at a time: the lines it printed so far,
// and waits for the next one a test names, each with a deadline.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "push/spawned_vksim.h"

namespace traderapitest {

using namespace std::chrono_literals;

// The key=value words of a line after its first word.
inline std::map<std::string, std::string> Fields(const std::string& line)
{
    std::map<std::string, std::string> fields;
    std::istringstream in(line);
    std::string word;
    in >> word;
    while (in >> word)
        if (const auto equals = word.find('='); equals != std::string::npos)
            fields[word.substr(0, equals)] = word.substr(equals + 1);
    return fields;
}

inline bool Starts(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

class HostProcess {
public:
    explicit HostProcess(const std::vector<std::string>& args)
        : m_program(simtest::StagedProgram("vktraderhost"), args)
    {
    }
    bool Started() const { return m_program.Started(); }
    void Write(const std::string& line) { m_program.Write(line + "\n"); }
    void CloseInput() { m_program.CloseInput(); }
    int Wait(std::chrono::milliseconds deadline = 15s) { return m_program.Wait(deadline); }

    // Lines until one satisfies `wanted`, which is returned; empty at the deadline.
    std::string Until(const std::function<bool(const std::string&)>& wanted, std::chrono::milliseconds deadline = 15s)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            const std::string line = m_program.ReadLine(200ms);
            if (line.empty()) continue;
            lines.push_back(line);
            if (wanted(line)) return line;
        }
        return {};
    }
    std::string UntilStarting(const std::string& prefix, std::chrono::milliseconds deadline = 15s)
    {
        return Until([&](const std::string& line) { return Starts(line, prefix); }, deadline);
    }
    // The order `ref`'s push with `status`, read already or still to come.
    std::string UntilOrderStatus(const std::string& ref, const std::string& status)
    {
        const auto wanted = [&](const std::string& line) {
            return Starts(line, "OnRtnOrder ") && Fields(line)["ref"] == ref && Fields(line)["status"] == status;
        };
        for (const std::string& line : lines)
            if (wanted(line)) return line;
        return Until(wanted);
    }
    // Sends an order line; the reference the host gave it, empty when none was sent.
    std::string SendOrder(const std::string& line)
    {
        Write(line);
        const std::string sent = UntilStarting("order ref=");
        return sent.empty() ? std::string() : Fields(sent)["ref"];
    }
    // A command, and the lines of `answer` it brought until the last one.
    std::vector<std::string> Query(const std::string& command, const std::string& answer)
    {
        const std::size_t first = lines.size();
        Write(command);
        EXPECT_FALSE(Until([&](const std::string& line) {
                         return Starts(line, answer + " ") && line.find(" last=1") != std::string::npos;
                     }).empty())
            << command;
        std::vector<std::string> answers;
        for (std::size_t i = first; i < lines.size(); ++i)
            if (Starts(lines[i], answer + " ")) answers.push_back(lines[i]);
        return answers;
    }

    // Every line so far, for a failure's message.
    std::string Transcript() const
    {
        std::string text = "\nvktraderhost printed:\n";
        for (const std::string& line : lines) text += "  " + line + "\n";
        return text;
    }

    std::vector<std::string> lines;  // all read so far

private:
    simtest::SpawnedProgram m_program;
};

}  // namespace traderapitest
