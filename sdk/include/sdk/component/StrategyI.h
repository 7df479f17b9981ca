// The contract between the strategy platform and its strategies. Plug-in libraries and scripts
// implement StrategyI and StrategyFactoryI; the platform implements StrategyInstI for each
// running copy of a strategy and hands it to its strategy. Strategy objects, factories,
// parameter sets and canvases are held through std::shared_ptr in the platform and in every
// strategy library alike, so an object made in one library may be let go in another.
//
// The slot orders are shared by every library and by the Python module: never reorder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"

namespace Veko::Interface {
class ContainerI;
}

namespace Veko::Strategy {

class StgyParamSetI;

// One entry of the strategy catalogue.
struct StrategyItem {
    // 0 background, 1 chart (GUI), 2 alarm, 3 condition order; anything else is a dummy.
    std::int32_t Type { 0 };
    std::wstring GroupName;
    // The catalogue's key, and the key of the factory and library tables.
    std::wstring Name;
    // The file's "Index" plus 65536.
    std::int32_t id { 0 };
    // 0 built in, 1 Python script, 2 plug-in library.
    std::int32_t FileType { 0 };
    std::wstring FileName;
    Json::Value Desc;
};

// A message for a strategy; option carries "UserData"."StrategyID", the routing key.
struct TMsgParam {
    std::int32_t type { 0 };
    Json::Value data;
    Json::Value option;
};

// The description of one instance.
struct StrategyInfo {
    std::wstring StgyId;
    std::wstring InstName;
    StrategyItem Item;
    // The parameters the instance was created with.
    Json::Value Properties;
};

// Where a chart strategy publishes its named outputs; the chart draws them. Byte arguments
// are unsigned 8-bit, the colour an RGB value (0xFFFFFFFF: the chart's default colour).
class CanvasI {
public:
    virtual void DrawLine(const std::wstring& name, const Json::Value& data, std::uint8_t kind, std::uint8_t width,
                          std::uint32_t colour, std::uint8_t lineOption) = 0;
    virtual void DrawKLine(const std::wstring& name, const Json::Value& data) = 0;
    virtual void DrawBarLine(const std::wstring& name, const Json::Value& data) = 0;
    // The bytes and the number are not used.
    virtual void DrawText(const std::wstring& name, const Json::Value& data, std::uint8_t, std::uint8_t, std::uint8_t,
                          std::uint32_t) = 0;
    virtual void DrawNumber(const std::wstring& name, const Json::Value& data, std::uint8_t, std::uint8_t,
                            std::uint8_t, std::uint32_t) = 0;
    virtual void DrawBmp(const std::wstring& name, const Json::Value& data) = 0;
    virtual void DrawIcon(const std::wstring& name, const Json::Value& data) = 0;
    virtual ~CanvasI() = default;
};

class StrategyI;

// One live copy of a catalogue strategy, as its strategy sees it.
class StrategyInstI {
public:
    virtual std::shared_ptr<StrategyI> GetStrategy() = 0;
    virtual std::shared_ptr<StgyParamSetI> GetStgyParamSet() = 0;
    virtual StrategyInfo GetStgyInfo() = 0;
    virtual void SetStgyInfo(const StrategyInfo& info) = 0;
    // None while the instance has no chart proxy.
    virtual std::shared_ptr<CanvasI> GetCanvas() = 0;
    virtual std::uint32_t GetDataKeyCounter() = 0;
    // An empty key past the end.
    virtual DataKey GetDataKey(std::uint32_t index) = 0;
    virtual std::vector<DataKey> GetDataKeyList() = 0;
    // Shown in the instance's detail window: {"Title": text, "Data": any}.
    virtual void WriteRunningInfo(const Json::Value& info) = 0;
    virtual ~StrategyInstI() = default;
};

// A strategy. The platform calls SetStrategyInst and OnInitialize once after creating it,
// OnStart and OnStop from the instance's Start and Stop, OnMsg for each message while it runs
// (one at a time), and OnDestroy once when the instance ends. The instance pointer is not
// owned.
class StrategyI {
public:
    virtual void SetStrategyInst(StrategyInstI* instance) = 0;
    virtual StrategyInstI* GetStrategyInst() = 0;
    virtual std::int32_t OnInitialize(const Json::Value& param) = 0;
    virtual std::int32_t OnDestroy(const Json::Value& param) = 0;
    // 0 starts the instance; anything else refuses.
    virtual std::int32_t OnStart(const Json::Value& param) = 0;
    virtual std::int32_t OnStop(const Json::Value& param) = 0;
    virtual std::int32_t OnMsg(const TMsgParam& message) = 0;
    virtual ~StrategyI() = default;
};

// One per strategy name; none for a name it cannot make.
class StrategyFactoryI {
public:
    virtual std::shared_ptr<StrategyI> Create(const Json::Value& param) = 0;
    virtual ~StrategyFactoryI() = default;
};

// Offered to scripts; the platform never calls one.
class StrategyInstFactoryI {
public:
    virtual std::shared_ptr<StrategyInstI> Create(const Json::Value& param) = 0;
    virtual ~StrategyInstFactoryI() = default;
};

// The three exports of a strategy plug-in library, bound by these names ("InitModule",
// "GetStrategyFactory", "ReleaseModule"). The platform calls InitModule once per load with the
// catalogue name and the kernel container, then asks for the name's factory (left empty for a
// name the library does not serve), and calls ReleaseModule once when it lets the load go.
using InitModuleFn = std::int32_t (*)(const wchar_t* name, Interface::ContainerI* container);
using GetStrategyFactoryFn = void (*)(const wchar_t* name, std::shared_ptr<StrategyFactoryI>& factory);
using ReleaseModuleFn = std::int32_t (*)(const wchar_t* name);

}  // namespace Veko::Strategy
