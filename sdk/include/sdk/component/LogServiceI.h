// The log service, "Veko.Platform.Service.Log": loggers by id (through the process's logger
// manager), lines into the host's own log (logger 1000), and the order-latency trace.
//
// Slot order is shared by every library: never reorder. Any thread may call any operation.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// What AddOrderTraceRecord copies into a kind's last node. A marker of 0 or more means the node
// carries the contract.
struct OrderTraceInfo {
    int marker { -1 };
    std::wstring contract;
    int valueA { -1 };
    int valueB { -1 };
};

class LogServiceI : public virtual ServiceInterfaceI {
public:
    // The logger manager's CreateLogger, Write, CloseLogger and GetLevel.
    virtual int CreateLogger(const Json::Value& configuration) = 0;
    virtual void WriteLog(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                          const std::wstring& extra) = 0;
    virtual void CloseLogger(int id) = 0;
    virtual unsigned char GetLogLevel(int id) = 0;

    // Forgets every collected node and starts collecting.
    virtual void StartOrderTrace() = 0;
    // Stops collecting; what was collected stays for SaveOrderTrace.
    virtual void StopOrderTrace() = 0;
    // One "Data_<kind>.csv" per traced kind in `folder`, replacing earlier files.
    virtual void SaveOrderTrace(const wchar_t* folder) = 0;
    // A timed node of `kind`; a non-zero `newRound` starts the kind's next row (not for its first node).
    virtual void AddOrderTraceNode(int kind, int newRound, int node) = 0;
    // Annotates the kind's last node; nothing when the kind has none.
    virtual void AddOrderTraceRecord(int kind, const OrderTraceInfo& info) = 0;
    // The account component's detail lines: a level code, the record a line concerns (null for
    // none), the text, a detail text and the category tag. The log service keeps them nowhere.
    virtual void Reserved9(std::int32_t code, const Json::Value& record, const std::wstring& text,
                           const std::wstring& detail, const std::wstring& tag) = 0;

    // Into logger 1000: the level is the configured level of logger `id` (0 when it does not
    // exist), the tag is `id`.
    virtual void WriteToSystemLog(int id, const std::wstring& text, const std::wstring& extra,
                                  const std::wstring& module) = 0;
    // WriteLog of the line that `make` fills from the fields it holds: a caller on a busy road
    // hands the logger its fields, and the logger formats them where it writes, or never when
    // no logger takes the line. The same text reaches the log. Appended.
    virtual void WriteLogMade(int id, unsigned char level, int tag, const std::wstring& module, LogLineMaker make)
    {
        std::wstring text, extra;
        if (make) make(text, extra);
        WriteLog(id, level, tag, module, text, extra);
    }
    // WriteLog of the line that `parts` join: the logger keeps the parts only when it takes the
    // line, and joins them where it writes. The same text reaches the log. Appended.
    virtual void WriteLogParts(int id, unsigned char level, int tag, const std::wstring& module,
                               LogLineParts&& parts)
    {
        std::wstring text, extra;
        parts.Join(text, extra);
        WriteLog(id, level, tag, module, text, extra);
    }
};

}  // namespace Veko::Interface
