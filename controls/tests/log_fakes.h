// A log service for the control tests that keeps every line written to it: `lines` as
// "module: text", `records` with all the arguments, `systemLines` the texts of the host's log.
#pragma once

#include <string>
#include <vector>

#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceInterface.h"

namespace logtest {

class RecordingLog : public Veko::Kernel::ServiceInterface, public Veko::Interface::LogServiceI {
public:
    struct Line {
        int id;
        int level;
        int tag;
        std::wstring module, entry, text;
    };
    RecordingLog() : ServiceInterface(L"Veko.Platform.Service.Log", 1) {}
    int CreateLogger(const Json::Value&) override { return 0; }
    void WriteLog(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                  const std::wstring& extra) override
    {
        lines.push_back(module + L": " + text);
        records.push_back({ id, level, tag, module, text, extra });
    }
    void CloseLogger(int) override {}
    unsigned char GetLogLevel(int) override { return 0; }
    void StartOrderTrace() override {}
    void StopOrderTrace() override {}
    void SaveOrderTrace(const wchar_t*) override {}
    void AddOrderTraceNode(int, int, int) override {}
    void AddOrderTraceRecord(int, const Veko::Interface::OrderTraceInfo&) override {}
    void Reserved9(std::int32_t, const Json::Value&, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void WriteToSystemLog(int, const std::wstring& text, const std::wstring&, const std::wstring&) override
    {
        systemLines.push_back(text);
    }
    std::vector<std::wstring> lines;
    std::vector<std::wstring> systemLines;
    std::vector<Line> records;
};

}  // namespace logtest
