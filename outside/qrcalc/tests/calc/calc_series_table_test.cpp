// The shipped indicators on a table of series (random walks, one bar, fewer bars than the
// windows, a flat series, zero volumes, one-price limit days): their values against the kept
// values of shipped_values.txt, and continued calculations against fresh ones.
//
// QRCALC_WRITE_SHIPPED_VALUES=<file> writes the values the engine gives into <file> instead.
#include "Catalogue.h"
#include "QRCalcFeeder.h"
#include "QRCalcFormulas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using qrcalctest::FormulaFolder;
using qrcalctest::TestFeeder;

namespace calc_series_table_test {

// The name is the first word of each key in the kept values, so renaming a case orphans its lines
// there. It must hold no colon, because Read cuts a line at its first one.
struct SeriesCase {
    const char* name;
    std::vector<HisBar> bars;
};

// The walk supplies the fields that are not overwritten here. With high equal to low on each bar,
// a range such as HHV - LLV is 0 throughout.
std::vector<HisBar> Flat(int count)
{
    std::vector<HisBar> bars = qrcalctest::RandomWalkBars(count, 5, 2024, 0.02, 100);
    for (HisBar& bar : bars) {
        bar.open = bar.high = bar.low = bar.close = 3500;
        bar.volume = 100;
        bar.amount = 1000;
    }
    return bars;
}

// Prices still move here, unlike in Flat, so what this series singles out is arithmetic on volumes
// and amounts that are 0.
std::vector<HisBar> ZeroVolumes(int count)
{
    std::vector<HisBar> bars = qrcalctest::RandomWalkBars(count, 17, 2024, 0.02, 100, 1e6);
    for (HisBar& bar : bars) bar.volume = bar.amount = bar.volSell = bar.volBuy = 0;
    return bars;
}

// Three days in a row that open, close and trade at one price, 5 % above the day before.
std::vector<HisBar> LimitDays(int count, int first)
{
    std::vector<HisBar> bars = qrcalctest::RandomWalkBars(count, 23, 2024, 0.02, 3000, 1e7);
    // first must be at least 1, since the bar before it is read. That bar's close may itself have
    // just been rewritten, so the rises compound: a close of 100 is followed by 105, 110.25 and
    // 115.7625.
    for (int i = first; i < first + 3 && i < count; ++i) {
        const double price = bars[i - 1].close * 1.05;
        bars[i].open = bars[i].high = bars[i].low = bars[i].close = price;
    }
    for (int i = first + 3; i < count; ++i) {
        const double scale = bars[first + 2].close / bars[first + 2].open;
        bars[i].open *= scale;
        bars[i].high *= scale;
        bars[i].low *= scale;
        bars[i].close *= scale;
    }
    return bars;
}

std::vector<SeriesCase> Cases()
{
    return {
        { "walk", qrcalctest::RandomWalkBars(150, 12345, 2025, 0.03, 5000, 1e7) },
        { "calm", qrcalctest::RandomWalkBars(90, 777, 2021, 0.005, 200) },
        { "one", qrcalctest::RandomWalkBars(1, 3, 2025, 0.03, 5000) },
        { "short", qrcalctest::RandomWalkBars(8, 4, 2025, 0.03, 5000) },
        { "flat", Flat(40) },
        { "zerovol", ZeroVolumes(40) },
        { "limits", LimitDays(60, 30) },
    };
}

using qrcalctest::ShippedIndicatorNames;

// "case indicator line column" and the column's values, empty for an empty value.
using Values = std::map<std::string, std::vector<double>>;

// Line and column count from 0: the third line of MACD on the walk gives "walk MACD 2 0".
std::string Key(const std::string& series, const std::string& name, int line, int column)
{
    return series + " " + name + " " + std::to_string(line) + " " + std::to_string(column);
}

// Each pair of series and indicator gets its own engine and output records, so nothing carries
// over between them. A calculation that fails adds no keys, which the comparison then reports as a
// missing key.
Values Calculate(const std::vector<SeriesCase>& cases)
{
    Values values;
    for (const SeriesCase& c : cases) {
        for (const std::string& name : ShippedIndicatorNames()) {
            TestFeeder feeder;
            feeder.bars = c.bars;
            CalcInterface engine;
            _outputdata* outputs = CalcInterface::CreateOutObject();
            if (engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0) &&
                engine.Calc(FormulaFolder::Id(name.c_str()), outputs)) {
                // The first record with a count of 0 ends the lines of an indicator.
                for (int k = 0; k < CalcMaxOutputs && outputs[k].count > 0; ++k) {
                    // A record has one column of count values, and furtherLength counts the cells
                    // of the columns after it: count 40 and furtherLength 120 make 1 + 3 = 4
                    // columns.
                    const int columns = 1 + static_cast<int>(outputs[k].furtherLength / outputs[k].count);
                    for (int column = 0; column < columns; ++column)
                        values[Key(c.name, name, k, column)] = qrcalctest::ColumnValues(outputs[k], column);
                }
            }
            CalcInterface::DestroyOutObject(&outputs);
        }
    }
    return values;
}

std::string KeptValuesPath()
{
    return std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/tests/calc/shipped_values.txt";
}

// The map is ordered by key, so writing the same values again gives the same file.
void Write(const Values& values, const std::string& path)
{
    std::ofstream out(path);
    for (const auto& [key, column] : values) {
        out << key << ":";
        char number[40];
        for (const double v : column) {
            // Fifteen digits do not restore every double exactly, but the rounding is at most
            // about 5e-15 of the value, far inside the 1e-12 that the comparison allows.
            if (std::isnan(v)) std::snprintf(number, sizeof number, " -");
            else std::snprintf(number, sizeof number, " %.15g", v);
            out << number;
        }
        out << "\n";
    }
}

// A file that cannot be opened gives an empty map, not an error; the caller has to check for that.
Values Read(const std::string& path)
{
    Values values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream cells(line.substr(colon + 1));
        // The entry is made before any cell is read, so a key with no values still counts as kept.
        std::vector<double>& column = values[line.substr(0, colon)];
        std::string cell;
        while (cells >> cell) column.push_back(cell == "-" ? std::nan("") : std::strtod(cell.c_str(), nullptr));
    }
    return values;
}

class SeriesTable : public testing::Test {
protected:
    FormulaFolder folder { 30000, qrcalctest::ShippedIndexFolder() };
};

TEST_F(SeriesTable, ShippedIndicatorsKeepTheirValues)
{
    const Values got = Calculate(Cases());
    // This comes before the kept file is read, so the values can be written when none exist yet.
    // The skip also leaves the test, so nothing is compared in such a run.
    if (const char* path = std::getenv("QRCALC_WRITE_SHIPPED_VALUES")) {
        Write(got, path);
        GTEST_SKIP() << "wrote " << path;
    }
    const Values kept = Read(KeptValuesPath());
    ASSERT_FALSE(kept.empty()) << KeptValuesPath();
    // The loop below walks the kept keys only; this count is what reveals a line or column that
    // the engine gives and the file lacks.
    EXPECT_EQ(got.size(), kept.size());
    for (const auto& [key, expected] : kept) {
        SCOPED_TRACE(key);
        const auto found = got.find(key);
        ASSERT_NE(found, got.end());
        const std::vector<double>& values = found->second;
        ASSERT_EQ(values.size(), expected.size());
        // Within 1e-12 of the line's largest magnitude: the order of a sum may change.
        double largest = 0;
        // A largest magnitude of 3500 allows a difference of 3.5e-9. A column of zeros allows
        // none, so its values must match exactly.
        for (const double v : expected)
            if (!std::isnan(v)) largest = std::max(largest, std::fabs(v));
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Empties must fall on the same bars. They are settled first because NaN is never near
            // anything, not even another NaN.
            ASSERT_EQ(std::isnan(values[i]), std::isnan(expected[i])) << "bar " << i;
            if (std::isnan(values[i])) continue;
            EXPECT_NEAR(values[i], expected[i], 1e-12 * largest) << "bar " << i;
        }
    }
}

// Every shipped indicator continued after 1, 5 and 500 new bars and after repeated changes of
// the last bar equals a fresh calculation, cell for cell.
TEST_F(SeriesTable, ContinuedCalculationsEqualFreshOnes)
{
    const std::vector<HisBar> all = qrcalctest::RandomWalkBars(1200, 99, 2020, 0.03, 5000, 1e7);
    for (const std::string& name : ShippedIndicatorNames()) {
        SCOPED_TRACE(name);
        const int id = FormulaFolder::Id(name.c_str());
        TestFeeder feeder;
        CalcInterface continued;
        _outputdata* updated = CalcInterface::CreateOutObject();
        _outputdata* full = CalcInterface::CreateOutObject();
        auto input = [&](CalcInterface& engine) {
            return engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0) != 0;
        };
        // A failed ASSERT in here leaves only the lambda, so the later steps still run. The
        // continued engine and its records live through all steps, while the fresh engine is new
        // each time.
        auto check = [&](const std::string& what) {
            CalcInterface fresh;
            ASSERT_TRUE(input(continued) && continued.UpdateCalc(id, updated)) << what;
            ASSERT_TRUE(input(fresh) && fresh.Calc(id, full)) << what;
            EXPECT_EQ(qrcalctest::RecordDifference(updated, full), "") << what;
        };
        int count = 600;
        feeder.bars.assign(all.begin(), all.begin() + count);
        ASSERT_TRUE(input(continued) && continued.Calc(id, updated));
        // The counts run 601, 606 and 1106, which stays within the 1200 bars of the walk.
        for (const int more : { 1, 5, 500 }) {
            count += more;
            feeder.bars.assign(all.begin(), all.begin() + count);
            check(std::to_string(more) + " new bars");
        }
        // The changes build on each other without adding a bar: a close of 100 goes to 100.7, then
        // 100.1965, and so on.
        for (int change = 0; change < 4; ++change) {
            HisBar& last = feeder.bars.back();
            last.close *= change % 2 ? 0.995 : 1.007;
            // High and low are widened to take in the new close, so the bar stays consistent.
            last.high = std::max(last.high, last.close);
            last.low = std::min(last.low, last.close);
            last.volume += 13;
            check("change " + std::to_string(change) + " of the last bar");
        }
        CalcInterface::DestroyOutObject(&full);
        CalcInterface::DestroyOutObject(&updated);
    }
}

}  // namespace calc_series_table_test
