// The data component's test instructions: "TestMarketReinit" (a forced market
// re-initialisation), "TestCutTick" (cuts every cached tick series to two thirds),
// "TimeToPoint" and "PointToTime" (time-point conversions whose results are dropped). None is
// searchable; every one answers the empty JSON value.
//
// Threads: any thread may call; the provider keeps no state of its own besides the task sink.
#pragma once

#include <memory>

#include "instruct/ReinitTasks.h"
#include "sdk/component/InstructProviderI.h"

namespace Veko {

class InstructProvider : public Interface::InstructProviderI {
public:
    explicit InstructProvider(std::shared_ptr<ReinitTaskSink> tasks);

    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;

private:
    void TestMarketReinit(const Interface::InstructParams& params);
    static void TestCutTick();
    static void TimeToPoint(const Interface::InstructParams& params);
    static void PointToTime(const Interface::InstructParams& params);

    std::shared_ptr<ReinitTaskSink> m_tasks;
};

}  // namespace Veko
