// The evaluator of compiled formulas: every node becomes one series of doubles, one per bar,
// NaN standing for an empty value.
//
// A node's value at bar i depends only on its operands at bars up to i and on its own state
// after bar i - 1, which it keeps in its auxiliary series for the last two bars. So a
// calculation may start at bar 0, or at the last bar of an earlier calculation on the same
// first bars, and the result is the same, bit for bit, as a calculation from bar 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Program.h"

struct HisBar;

namespace qrcalc {

// What a formula reads through the program's feeder. A series is one value per bar of the
// calculation; a series that is not there yet reads as empty.
class FeederReads {
public:
    virtual double Realtime(int field) = 0;
    virtual double Multiplier() = 0;
    virtual std::vector<double> OtherPeriod(int periodCode, Builtin field) = 0;
    virtual std::vector<double> OtherStock(const std::string& code, Builtin field) = 0;

protected:
    ~FeederReads() = default;
};

struct NodeSeries {
    std::vector<double> values;
    std::vector<double> state;   // the recursive functions' state after each of the last two bars
    std::vector<double> state2;  // a second one where a function needs two
};

// Bar fields read once from the bars and shared by the calculations on them.
struct FieldCache {
    std::map<Builtin, std::vector<double>> fields;
};

struct EvalInput {
    const HisBar* bars { nullptr };
    int count { 0 };
    // The parameter values of the period being calculated.
    const double* params { nullptr };
    int paramCount { 0 };
    int periodCode { 0 };
    FeederReads* feeder { nullptr };
    FieldCache* fields { nullptr };  // of these bars, or null
};

// Whether a later calculation may start where an earlier one stopped: not when a value depends
// on the number of bars or on what the feeder answers, which may change between the two.
bool IsIncremental(const Program& program);

// The program with the nodes that compute the same value as an earlier node left unused: their
// users and the outputs refer to the earlier node.
Program Canonical(const Program& program);

// The nodes whose series an output reaches, in evaluation order.
std::vector<int> ReachedNodes(const Program& program);

// Computes the series of the `reached` nodes (ReachedNodes of the program) for bars `from` to
// `input.count - 1`; `series` holds one entry per node, with the earlier bars already computed.
// `from` is 0 or the last bar of the calculation that left `series`.
void Evaluate(const Program& program, const std::vector<int>& reached, const EvalInput& input,
              std::vector<NodeSeries>& series, int from);

// The bar field of a built-in variable.
double BarField(const HisBar& bar, Builtin field);

}  // namespace qrcalc
