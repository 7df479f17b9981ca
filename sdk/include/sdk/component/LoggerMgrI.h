// The process's logger manager, exported by ZRSvc through GetLoggerMgr. The host takes it before
// any component starts; the log service of the same library forwards to the same object.
//
// A plain interface: no base, no virtual destructor (nobody but the manager ends it). The slot
// order is shared by every library that holds the pointer: never reorder.
#pragma once

#include <functional>
#include <string>

#include "sdk/component/LogLineParts.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// Fills a line's text and extra text from the fields it captured. It runs where the line is
// written (a queued logger's writer thread), once, and not at all for a line no logger takes.
using LogLineMaker = std::function<void(std::wstring& text, std::wstring& extra)>;

class LoggerMgrI {
public:
    // The id of the logger that the configuration names (its "Id"), 0 when none was made. A
    // logger of that id that already exists is kept and its id returned.
    virtual int CreateLogger(const Json::Value& configuration) = 0;
    // An unknown id does nothing.
    virtual void Write(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                       const std::wstring& extra) = 0;
    // Writes out what the logger still holds and forgets the id; an unknown id does nothing.
    virtual void CloseLogger(int id) = 0;
    // The logger's configured level; 0 for an unknown id.
    virtual unsigned char GetLevel(int id) = 0;
    // An id from 2000002 to 4999999 that no logger holds now, 0 when all are taken. It is not
    // reserved: two callers asking before either creates may receive the same.
    virtual int NewLogId() = 0;
    // Write of the line that `make` fills, made only when the logger takes it. Appended.
    virtual void WriteMade(int id, unsigned char level, int tag, const std::wstring& module, LogLineMaker make)
    {
        std::wstring text, extra;
        if (make) make(text, extra);
        Write(id, level, tag, module, text, extra);
    }
    // Write of the line that `parts` join, kept and joined only when the logger takes it. Appended.
    virtual void WriteParts(int id, unsigned char level, int tag, const std::wstring& module, LogLineParts&& parts)
    {
        std::wstring text, extra;
        parts.Join(text, extra);
        Write(id, level, tag, module, text, extra);
    }

protected:
    ~LoggerMgrI() = default;
};

}  // namespace Veko::Interface

// ZRSvc's export "GetLoggerMgr", as a program that loads the library resolves it.
using GetLoggerMgrFn = Veko::Interface::LoggerMgrI* (*)();
