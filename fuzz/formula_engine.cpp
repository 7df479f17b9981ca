// The formula engine: an indicator file's text compiled, and a compiled program run over a
// small fixed series of bars (limit days, a flat stretch, zero volumes among them), its lines
// written into exactly sized rows.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Compiler.h"
#include "Evaluator.h"
#include "qrcalc/CalcInterface.h"

namespace {

// Nothing here depends on the input, so a failing text meets the same 48 bars when it is run
// again.
std::vector<HisBar> FixedBars()
{
    std::vector<HisBar> bars;
    double close = 100;
    for (int i = 0; i < 48; ++i) {
        HisBar bar {};
        bar.year = 2026;
        // Months of 28 days keep each date valid: bar 27 is January 28, bar 28 is February 1.
        bar.month = static_cast<std::uint8_t>(1 + i / 28);
        bar.day = static_cast<std::uint8_t>(1 + i % 28);
        // Bars 0 to 2 of each twelve keep the last close. Otherwise the 5 test comes before the 7
        // test, so bar 35 rises 10%; bar 3 has 21 % 5 - 2 = -1 and falls 1%, from 100 to 99.
        close = i % 12 < 3 ? close : close * (i % 5 == 0 ? 1.1 : i % 7 == 0 ? 0.9 : 1.0 + 0.01 * ((i * 7) % 5 - 2));
        bar.open = close;
        // In the flat stretch high equals low, so a formula dividing by their difference meets
        // zero.
        bar.high = i % 12 < 3 ? close : close * 1.02;
        bar.low = i % 12 < 3 ? close : close * 0.98;
        bar.close = close;
        bar.volume = i % 9 == 0 ? 0 : 100 + i;
        bar.amount = bar.volume * close;
        bar.settle = close;
        bar.volSell = bar.volume / 2;
        // Taken as the remainder, so both sides add up to the volume even if the halving rounds.
        bar.volBuy = bar.volume - bar.volSell;
        bar.index = i;
        bars.push_back(bar);
    }
    return bars;
}

class Rows final : public qrcalc::RowSink {
public:
    Rows(std::size_t outputs, std::size_t bars) : m_rows(outputs, std::vector<CalcParam>(bars)) {}
    // A wrong output number, negative ones included, throws from at(), and nothing here catches
    // it; start is not checked.
    CalcParam* Cells(int output, int start) override { return m_rows.at(static_cast<std::size_t>(output)).data() + start; }

private:
    std::vector<std::vector<CalcParam>> m_rows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<HisBar> bars = FixedBars();
    const qrcalc::CompileResult result = qrcalc::Compile(std::string_view(reinterpret_cast<const char*>(data), size),
                                                         { L"T", { L"主图", L"指标" } });
    if (!result.ok) return 0;
    const qrcalc::Program program = qrcalc::Canonical(result.indicator.program);
    const qrcalc::Plan plan = qrcalc::MakePlan(program);
    std::vector<double> params;
    // Filled completely before data() is taken below, as push_back may move the values.
    for (const auto& param : result.indicator.params) params.push_back(param.defaultValue);
    qrcalc::FieldCache fields;
    qrcalc::EvalInput input;
    input.bars = bars.data();
    input.count = static_cast<int>(bars.size());
    input.input = 1;
    input.params = params.data();
    input.paramCount = static_cast<int>(params.size());
    input.fields = &fields;
    std::vector<qrcalc::NodeSeries> series;
    qrcalc::Workspace workspace;
    // Sized from the canonical program, the same one that is planned and evaluated.
    Rows rows(program.outputs.size(), bars.size());
    qrcalc::Evaluate(program, plan, input, series, workspace, 0, rows);
    return 0;
}
