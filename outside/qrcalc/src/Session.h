// The state one engine object keeps between its calls: the bars `InputData` read through the
// feeder, the bar fields read from them and, per indicator, its plan and the series and states
// of its last calculation, which `UpdateCalc` continues. Every room is kept for the next call.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Evaluator.h"
#include "Records.h"
#include "qrcalc/CalcInterface.h"

namespace qrcalc {

struct Indicator;

class Session final : public FeederReads {
public:
    int InputData(std::uint16_t market, const char* code, std::uint16_t period, void* feeder, const HisBar* bars, int barCount);
    // `update`: continue the last calculation of the indicator where the bars allow it.
    int Calc(int indexId, _outputdata* outputs, bool update);

    double Realtime(int field) override;
    double Multiplier() override;
    std::vector<double> OtherPeriod(int periodCode, Builtin field) override;
    std::vector<double> OtherStock(const std::string& code, Builtin field) override;

private:
    struct Cache {
        std::shared_ptr<const Indicator> indicator;
        std::shared_ptr<const Runnable> runnable;  // the indicator's
        Workspace workspace;
        std::vector<double> params;
        int period { -1 };
        std::uint64_t revision { 0 };  // of the catalogue the indicator and `params` were read from
        std::uint16_t market { 0 };
        std::string code;
        int count { 0 };
        HisBar firstBar {};
        std::vector<NodeSeries> series;
    };

    int RecordLimit() const;
    // The cache of the indicator with its program and its parameter values for the period; null
    // for an unknown indicator. `sameInputs` tells whether they are those of the cached series.
    Cache* Prepare(int indexId, bool& sameInputs);
    CDataReadyBase* Feeder() const { return static_cast<CDataReadyBase*>(m_feeder); }
    // Another series through the feeder, aligned to the own bars; empty when it is not there.
    const std::vector<HisBar>& Aligned(std::uint16_t market, const std::string& code, int periodCode);
    std::vector<double> FieldOf(const std::vector<HisBar>& bars, Builtin field) const;
    // Calculates from `from` (0 when the kept states do not reach it) and writes the lines.
    void Run(Cache& cache, _outputdata* outputs, int lines, int from, const std::array<int, CalcMaxOutputs>& firstRows);
    // Per node, its value at bar 0 where it keeps every bar.
    std::vector<const double*> WholeSeries(Cache& cache);

    bool m_hasInput { false };
    std::uint16_t m_market { 0 };
    std::string m_code;
    int m_period { 0 };
    void* m_feeder { nullptr };
    Room<HisBar> m_bars;  // the feeder writes them here
    int m_count { 0 };
    std::uint64_t m_input { 0 };  // counts the InputData calls: it names the bars
    FieldCache m_fields;  // of m_bars
    std::map<int, Cache> m_caches;
    // The other series read during one calculation, by market, code and period code.
    std::map<std::string, std::vector<HisBar>> m_other;
    // The array and the indicator of the last records written, and the arrays given to them.
    const _outputdata* m_lastOutputs { nullptr };
    int m_lastIndicator { -1 };
    std::array<RecordRoom, CalcMaxOutputs> m_rooms {};
};

}  // namespace qrcalc
