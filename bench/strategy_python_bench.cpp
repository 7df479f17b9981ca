// A message into a Python strategy, as a worker hands it over: the GIL guard, the script's
// OnMsg override called through the platform's binding with the 10000851 message, whose data
// the script reads (JsonToPython of the quote object). Peer in the same run: a bare
// PyObject_CallOneArg of a plain function with a prebuilt dict.
//
// PythonMessage/W: W workers at once (contending for the GIL), 100,000 messages each; counters:
// ns per message of the strategy path and of the bare call, and "ratio" (target at most 3.0).
#include <boost/python.hpp>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "manage/python/StrategyManageModule.h"
#include "manage/strategy/StrategyMsgDelegate.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "vekopython/Gil.h"
#include "vekopython/PyJson.h"
#include "vekopython/SharedFromPython.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMessages = 100'000;

struct Script {
    std::shared_ptr<Veko::Strategy::StrategyI> strategy;
    PyObject* bare { nullptr };
    PyObject* dict { nullptr };
};

Script& Prepared()
{
    static Script script = [] {
        Script made;
        if (!Py_IsInitialized()) {
            Py_InitializeEx(0);
            PyEval_SaveThread();
        }
        Veko::Python::GilGuard gil;
        Veko::Strategy::EnsureStrategyManageModule();
        PyObject* globals = PyDict_New();
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        PyObject* ran = PyRun_String("import StrategyManage\n"
                                     "class Reader(StrategyManage.StrategyBase):\n"
                                     "    def OnMsg(self, msg):\n"
                                     "        return 0 if msg.data['ExtData']['Now'] else 1\n"
                                     "strategy = Reader()\n"
                                     "def bare(d):\n"
                                     "    return 0 if d['ExtData']['Now'] else 1\n",
                                     Py_file_input, globals, globals);
        if (!ran) PyErr_Print();
        Py_XDECREF(ran);
        made.strategy = Veko::Python::SharedFromPython<Veko::Strategy::StrategyI>(PyDict_GetItemString(globals, "strategy"));
        made.bare = PyDict_GetItemString(globals, "bare");
        Py_XINCREF(made.bare);
        Veko::QuotePush push;
        push.Stock = Veko::STKPTR(2000, L"rb2705", 3, 17);
        push.Quote = std::make_shared<Veko::DynItemData>();
        push.Quote->Now = 35120;
        made.dict = Veko::Python::JsonToPython(Veko::Strategy::StrategyMsgDelegate::QuoteMessage(push));
        Py_DECREF(globals);
        return made;
    }();
    return script;
}

template <class Body>
double NsPerMessage(int workers, Body body)
{
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kMessages; ++i) body();
        });
    }
    const auto begin = Clock::now();
    go = true;
    for (std::thread& thread : threads) thread.join();
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / (static_cast<double>(kMessages) * workers);
}

void PythonMessage(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    Script& script = Prepared();
    Veko::Strategy::TMsgParam message;
    message.type = 10000851;
    {
        Veko::Python::GilGuard gil;
        message.data = Veko::Python::PythonToJson(script.dict);
    }
    double strategyNs = 0, bareNs = 0;
    for (auto _ : state) {
        strategyNs = NsPerMessage(workers, [&] {
            Veko::Python::GilGuard gil;
            benchmark::DoNotOptimize(script.strategy->OnMsg(message));
        });
        bareNs = NsPerMessage(workers, [&] {
            Veko::Python::GilGuard gil;
            PyObject* result = PyObject_CallOneArg(script.bare, script.dict);
            benchmark::DoNotOptimize(result);
            Py_XDECREF(result);
        });
    }
    state.counters["strategy_ns"] = strategyNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["ratio"] = strategyNs / bareNs;
}

BENCHMARK(PythonMessage)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
