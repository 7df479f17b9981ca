// The shipped indicators against reference values computed from their definitions by
// indicators.py (numpy) on the same fixture bars: every line and column, values within 1e-9
// relative (1e-7 for the recursive indicators), empties at the same bars.
#include "../calc/QRCalcFeeder.h"
#include "../calc/QRCalcFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace reference_test {

// Keeps empty parts, since their position carries meaning: "1;;" gives three parts. An empty text
// gives none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline reports no part after a final separator, so the last empty one is added by hand.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::map<std::string, std::vector<HisBar>> ReadFixture(const std::string& path)
{
    std::map<std::string, std::vector<HisBar>> series;
    std::ifstream in(path);
    std::string row;
    std::getline(in, row);  // the header
    while (std::getline(in, row)) {
        const auto f = Split(row, ',');
        // Rows with another number of fields are skipped. Text in a numeric field is not: stoi and
        // stod throw, which fails the test.
        if (f.size() != 10) continue;
        const int date = std::stoi(f[1]);
        const int time = std::stoi(f[2]);
        // Takes packed numbers apart: 20260105 becomes 2026, 1, 5 and a time of 931 becomes 9 and
        // 31. The settlement price is not among these arguments and is set on the next line.
        HisBar bar = qrcalctest::MakeBar(date / 10000, date / 100 % 100, date % 100, time / 100, time % 100, std::stod(f[3]),
                                         std::stod(f[4]), std::stod(f[5]), std::stod(f[6]), std::stod(f[7]), std::stod(f[8]));
        bar.settle = std::stod(f[9]);
        series[f[0]].push_back(bar);
    }
    return series;
}

// One column of one output line for one series, with a value for each bar; NaN stands for an empty
// one.
struct Expected {
    std::string series;
    std::string indicator;
    int line;
    int column;
    std::vector<double> values;
};

std::vector<Expected> ReadExpected(const std::string& path)
{
    std::vector<Expected> rows;
    std::ifstream in(path);
    std::string row;
    while (std::getline(in, row)) {
        const auto f = Split(row, ',');
        if (f.size() != 5) continue;
        Expected e { f[0], f[1], std::stoi(f[2]), std::stoi(f[3]), {} };
        // An empty field becomes NaN and keeps its place, so values stay aligned with the bars
        // even when the last ones are empty.
        for (const std::string& v : Split(f[4], ';')) e.values.push_back(v.empty() ? std::nan("") : std::stod(v));
        rows.push_back(std::move(e));
    }
    return rows;
}

TEST(ReferenceValues, EveryShippedLineMatchesTheDefinitions)
{
    const auto fixture = ReadFixture(std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/tests/reference/fixture.csv");
    // Fixes the sizes first, because a shortened fixture would make the bar-by-bar comparison
    // misleading.
    ASSERT_EQ(fixture.at("rb2705").size(), 300u);
    ASSERT_EQ(fixture.at("IF2701").size(), 240u);
    const auto expected = ReadExpected(QRCALC_REFERENCE_EXPECTED);
    ASSERT_FALSE(expected.empty()) << "no reference values in " << QRCALC_REFERENCE_EXPECTED;

    qrcalctest::FormulaFolder folder(30000, qrcalctest::ShippedIndexFolder());
    const std::set<std::string> recursive { "MACD", "KDJ", "RSI" };
    std::set<std::string> checked;
    for (const auto& [name, bars] : fixture) {
        qrcalctest::TestFeeder feeder;
        feeder.code = name;
        feeder.bars = bars;
        // The minute bars run as period code 0 and the daily bars as 7.
        feeder.period = name == "IF2701" ? 0 : 7;
        for (const Expected& e : expected) {
            if (e.series != name) continue;
            SCOPED_TRACE(name + " " + e.indicator + " line " + std::to_string(e.line) + " column " + std::to_string(e.column));
            // Each expected row gets its own engine and output records, so no result can carry
            // over from the row before.
            CalcInterface engine;
            _outputdata* outputs = CalcInterface::CreateOutObject();
            ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, static_cast<unsigned short>(feeder.period),
                                         &feeder, 0, 0, nullptr, 0, 0));
            ASSERT_TRUE(engine.Calc(qrcalctest::FormulaFolder::Id(e.indicator.c_str()), outputs));
            const std::vector<double> got = qrcalctest::ColumnValues(outputs[e.line], e.column);
            // The values were copied into got, so the records can go before the comparison.
            CalcInterface::DestroyOutObject(&outputs);
            ASSERT_EQ(got.size(), e.values.size());
            const double tolerance = recursive.count(e.indicator) ? 1e-7 : 1e-9;
            int mismatches = 0;
            // Stops after five mismatches in a column, so one wrong formula does not flood the
            // log.
            for (std::size_t i = 0; i < got.size() && mismatches < 5; ++i) {
                // Both values must be empty or neither. The tolerance grows with the expected
                // value but does not shrink below 1: at 1e-9, an expected 4000 allows 4e-6, and an
                // expected 0.01 allows 1e-9.
                const bool same = std::isnan(got[i]) == std::isnan(e.values[i]) &&
                    (std::isnan(got[i]) || std::fabs(got[i] - e.values[i]) <= tolerance * std::max(1.0, std::fabs(e.values[i])));
                if (!same) {
                    ++mismatches;
                    ADD_FAILURE() << "bar " << i << ": " << got[i] << " expected " << e.values[i];
                }
            }
            checked.insert(e.indicator);
        }
    }
    // Indicators are counted as they are compared, so one without rows in the reference file shows
    // up here instead of passing unnoticed.
    EXPECT_EQ(checked.size(), 17u);
}

}  // namespace reference_test
