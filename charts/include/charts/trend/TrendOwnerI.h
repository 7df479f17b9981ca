// What the time-sharing chart asks of the content window that owns it: the day count it keeps
// (1 to 10), the window that receives the chart's element messages, its transient data and its
// persistent parameters. User-interface thread.
#pragma once

#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}

class TrendOwnerI {
public:
    virtual int GetDayCount() = 0;
    virtual void SetDayCount(int count) = 0;
    // The target of the chart's element messages; empty when it has none.
    virtual Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetContentWindow() = 0;
    // Null when it has none.
    virtual Veko::Utility::JsonDataUnit* GetTransientData() { return nullptr; }
    virtual Json::Value GetParams() { return {}; }
    // Replaces the page's persistent record; nothing when it has none.
    virtual void SetParams(const Json::Value&) {}

protected:
    ~TrendOwnerI() = default;
};
