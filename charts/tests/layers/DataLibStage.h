// The stage of the series library's tests: the layers' stage with a strategy manager whose
// instances draw the lines the test gives them, and a subscription that keeps a key's series
// readable from the base quote data service.
#pragma once

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "LayersStage.h"
#include "charts/layers/DataLib.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/window/QuoteSubscriber.h"

namespace datalibtest {

using namespace layerstest;

// One strategy line: its drawing kind and its main values (NaN: empty).
struct StrategyLine {
    // Narrowed to one byte when GetOutputData copies it into a record, so a test should stay
    // within 0 to 255.
    int kind { 0 };
    std::vector<double> values;
};

// Plays a strategy instance whose output is whatever stands in `lines` at the moment of the call.
// The output count and each output are read from the vector anew, so a test may change the lines
// between two reads and the next one sees the change. The id, key and indicator info are plain
// storage, while the running state is fixed at true and parameters that are set are dropped.
class LineInstance : public Veko::Strategy::GuiStrategyProxyI {
public:
    std::wstring id;
    DataKey key;
    std::vector<StrategyLine> lines;
    Veko::Strategy::StrategyIndicatorInfo info;
    // Goes up with each GetProxyParam, which lets a test tell a fresh read of the parameters from
    // an answer kept by the code under test.
    int parameterReads { 0 };

    std::wstring GetStgyId() override { return id; }
    void SetDataKey(const DataKey& k) override { key = k; }
    DataKey GetDataKey() override { return key; }
    bool IsRunning() override { return true; }
    void SetProxyParam(const Json::Value&) override {}
    Json::Value GetProxyParam() override
    {
        ++parameterReads;
        return {};
    }
    std::uint8_t GetOutputCount() override { return static_cast<std::uint8_t>(lines.size()); }
    Veko::Strategy::StrategyIndicatorInfo GetIndicatorInfo() override { return info; }
    bool GetOutputData(Veko::Strategy::OutputDataObj& holder, int index) override
    {
        // An index outside the lines answers false before the holder is touched, so its record
        // keeps what it had.
        if (index < 0 || index >= static_cast<int>(lines.size())) return false;
        const StrategyLine& line = lines[static_cast<std::size_t>(index)];
        _outputdata* record = holder.GetRecord();
        record->ClearValues();
        record->kind = static_cast<std::uint8_t>(line.kind);
        record->count = static_cast<std::uint32_t>(line.values.size());
        // The array has one element more than `count`, so a line without values still hands over
        // an array of one default element. The record takes the array over; nothing in this class
        // deletes it.
        record->values = new CalcParam[line.values.size() + 1];
        // An empty row keeps its place: values of 1, NaN, 3 give a double, a default CalcParam and
        // a double, with a count of 3.
        for (std::size_t r = 0; r < line.values.size(); ++r)
            record->values[r] = std::isnan(line.values[r]) ? CalcParam {} : CalcParam::MakeDouble(line.values[r]);
        return true;
    }
    std::shared_ptr<Veko::Strategy::CanvasI> GetCanvas() override { return {}; }
    void SetIndicatorInfo(const Veko::Strategy::StrategyIndicatorInfo& i) override { info = i; }
};

// Stands in for the strategy manager and writes down what is asked of it. Start, Stop and Remove
// have no effect beyond their entry in `calls`, so an instance is still found by GetInstance after
// its removal.
class LineStrategies : public Veko::Kernel::ServiceInterface, public Veko::Interface::StrategyMgrSvcI {
public:
    LineStrategies() : ServiceInterface(L"Veko.Platform.Service.StrategyMgrSvr", 1) {}

    // In the order of the calls. Create is written with the strategy's name, the others with the
    // instance id, such as "Create X", then "Start X#1".
    std::vector<std::wstring> calls;
    // A map keeps its elements in place when more are added, so the pointers GetInstance gave out
    // stay valid while further instances are created.
    std::map<std::wstring, LineInstance> instances;
    // The lines every new instance draws.
    std::vector<StrategyLine> linesOfNew { { 0, { 1, 2, 3 } } };

    std::wstring CreateInstance(const std::wstring& name, const Json::Value&) override
    {
        calls.push_back(L"Create " + name);
        // The number counts instances over all names: X and then Y become X#1 and Y#2. As this
        // class erases none, an id is not given twice.
        const std::wstring id = name + L"#" + std::to_wstring(instances.size() + 1);
        LineInstance& instance = instances[id];
        instance.id = id;
        // A copy, so a later change of `linesOfNew` reaches the instances created after it and
        // leaves this one alone.
        instance.lines = linesOfNew;
        // The new entry is already in the map here, so the first instance gets 65601 and the
        // second 65602.
        instance.info.IndicatorId = 65600 + static_cast<int>(instances.size());
        instance.info.Name = name;
        return id;
    }
    void StartInstance(const std::wstring& id, const Json::Value&) override { calls.push_back(L"Start " + id); }
    void StopInstance(const std::wstring& id, const Json::Value&) override { calls.push_back(L"Stop " + id); }
    void RemoveInstance(const std::wstring& id) override { calls.push_back(L"Remove " + id); }
    // Only tested for null.
    Veko::Strategy::StrategyListI* GetStrategyList() override { return reinterpret_cast<Veko::Strategy::StrategyListI*>(this); }
    Veko::Strategy::GuiStrategyProxyI* GetInstance(const std::wstring& id) override
    {
        const auto found = instances.find(id);
        return found == instances.end() ? nullptr : &found->second;
    }
};

// Keeps the key's series in an agent, so that the base quote data service answers it.
class SeriesWatch : public Veko::Kernel::QuoteReceiver {
public:
    // Stock and request are both added before the single Refresh. Without a subscriber the watch
    // is built all the same, but asks for nothing.
    explicit SeriesWatch(const DataKey& key)
    {
        EnsureSubscriber();
        if (const auto subscriber = GetSubscriber()) {
            subscriber->AddStock(key.Stock);
            subscriber->AddRequest(key);
            subscriber->Refresh();
        }
    }
    ~SeriesWatch() { ReleaseSubscriber(); }
};

class DataLibStage : public LayersStage {
protected:
    void SetUp() override
    {
        LayersStage::SetUp();
        LoadLayersIndicators();
        Market(2000, 8, L"SHFE");
        Group(2000, 1, 100);
        Item(2000, L"rb2705");
        Item(2000, L"rb2710");
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(strategies.get()));
    }
    void TearDown() override
    {
        // The watches release their subscribers here, while the subscription service is still
        // registered; the base class's TearDown takes it out of the registry.
        watches.clear();
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(strategies.get()));
        LayersStage::TearDown();
    }
    // The bars stored under the key and loaded into the library.
    void Load(CDataLib& lib, const DataKey& key, const std::vector<KLineBar>& bars)
    {
        // The order matters: the watch gives the key an agent, Merge fills the store, and Arrived
        // makes that agent read the store again. Without an agent Arrived does nothing, and the
        // library would load before the new bars could be read.
        Watch(key);
        Merge(key, bars);
        Arrived(key);
        lib.LoadKLineSeries(key, 0);
    }
    void Watch(const DataKey& key)
    {
        // One watch for each key, so loading a key a second time merges more bars under the
        // subscription it already has.
        if (!watches.count(key)) watches.emplace(key, std::make_unique<SeriesWatch>(key));
    }
    static SubStockItem Request(const DataKey& key, const std::wstring& name, int id = -1, int kind = 4)
    {
        SubStockItem item;
        item.key = key;
        item.name = name;
        item.indexId = id;
        item.kind = kind;
        return item;
    }

    Handle<LineStrategies> strategies { new LineStrategies };
    std::map<DataKey, std::unique_ptr<SeriesWatch>> watches;
    DataKey minutes { Key(2000, L"rb2705", L"KLine_5Min") };
    DataKey other { Key(2000, L"rb2710", L"KLine_5Min") };
};

// NaN is unequal even to itself, so test for it with std::isnan and not with ==.
inline constexpr double Empty = std::numeric_limits<double>::quiet_NaN();

}  // namespace datalibtest
