// Recording stand-ins for the instruction tests: outside programs (the updater, a program a
// command names) that write what they were started with, a content window that records its
// commands, a log of normal-centre messages, and the quote settings of the real options.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MessageLog.h"
#include "platform/codec.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/json/value.h"
#include "sdk/window/ContentWindow.h"

namespace managetest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A path as the system's wide texts hold it (the file system's own conversion needs a locale).
inline std::wstring Wide(const fs::path& path) { return platform::Utf8ToWide(path.string()); }

inline std::vector<std::string> ReadLines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A shell script that appends one line per start to `log`: each argument in brackets.
inline void WriteRecordingProgram(const fs::path& program, const fs::path& log)
{
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\nline=''\nfor a in \"$@\"; do line=\"$line[$a]\"; done\nprintf '%s\\n' \"$line\" >> '"
                           << log.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
}

// The lines of `log` once it has `count` of them (what it has after the deadline otherwise).
inline std::vector<std::string> WaitForLines(const fs::path& log, std::size_t count, std::chrono::milliseconds limit = 10s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> lines = ReadLines(log);
    while (lines.size() < count && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(5ms);
        lines = ReadLines(log);
    }
    return lines;
}

// The lines of `log` but `mark`'s, once `mark` came (a start made after the others), and the
// log emptied: a program started before the marking one has mostly written its line by then
// (each runs on its own), so a start that should not have happened shows.
inline std::vector<std::string> LinesBeforeMark(const fs::path& log, const std::string& mark)
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    std::vector<std::string> lines = ReadLines(log);
    while (std::find(lines.begin(), lines.end(), mark) == lines.end() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(5ms);
        lines = ReadLines(log);
    }
    const auto found = std::find(lines.begin(), lines.end(), mark);
    EXPECT_NE(found, lines.end()) << mark << " never came";
    if (found != lines.end()) lines.erase(found);
    fs::remove(log);
    return lines;
}

// A content window of a chosen type that records the commands it is given.
class RecordingWindow : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    explicit RecordingWindow(const std::wstring& type) { SetType(type); }
    Json::Value Do(const Json::Value& input) override
    {
        commands.push_back(input);
        return {};
    }
    std::vector<Json::Value> commands;
};

// The working options' quote settings replaced by `quote` (the tree without them for null).
inline void SetQuoteConfig(Veko::Interface::GlobalOptionSvcI& options, const Json::Value& quote)
{
    Json::Value tree = options.GetOptions();
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    if (quote.isNull()) tree.removeMember(L"行情配置");
    else tree[L"行情配置"] = quote;
    options.SetOptions(tree);
}

}  // namespace managetest
