// A compiled formula: what the evaluator runs.
//
// Every expression becomes nodes of one flat list in evaluation order: a node's operands are
// nodes earlier in the list, so running the nodes from first to last computes every series
// once. Each node yields one series (one double per bar) except `String` nodes, which only
// appear as the text operands of the calls that take texts. Assignments leave no node of their
// own: a name refers to the node of its expression. The outputs list the lines in file order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Builtins.h"

namespace qrcalc {

struct SourcePos {
    int line { 0 };    // from 1
    int column { 0 };  // from 1, in characters
};

enum class NodeKind : std::uint8_t {
    Number,  // `number`
    String,  // `text` (GBK, at most MaxStringBytes)
    Param,   // `index`: the indicator's parameter, its value for the period being calculated
    Field,   // `builtin`: a bar field or another per-bar value (Builtins.h, kind Variable)
    Unary,   // `unary` of operand 0
    Binary,  // `binary` of operands 0 and 1
    Call,    // `builtin` with `operandCount` operands
};

enum class UnaryOp : std::uint8_t { Negate, Not };
// Comparisons and logic give 1 or 0.
enum class BinaryOp : std::uint8_t { Add, Subtract, Multiply, Divide, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, And, Or };

struct Node {
    NodeKind kind { NodeKind::Number };
    UnaryOp unary { UnaryOp::Negate };
    BinaryOp binary { BinaryOp::Add };
    Builtin builtin { Builtin::None };
    double number { 0 };
    std::string text;
    int index { 0 };
    // Operands: `Program::operands[firstOperand .. firstOperand + operandCount)`, node indices.
    int firstOperand { 0 };
    int operandCount { 0 };
    SourcePos pos;
};

// Plain lines draw their value with a style; a drawing call draws by its own kind.
enum class LineStyle : std::uint8_t {
    Solid = 0, NoDraw = 1, Ring = 2, ColorSticks = 3, Cross = 4, Point = 5, Sticks = 6, VolSticks = 7,
    Segments = 24, Dash = 30, Dot = 33, DashDot = 34, DashDotDot = 35,
    // For UPARROW and DOWNARROW only.
    Outline = 255,
};

struct Output {
    std::string name;       // GBK, at most 15 bytes, with its "!" or "#" prefix; may be empty for a drawing
    int node { -1 };        // the value, or the `Call` node of a drawing function
    bool drawing { false }; // `node` is a call of a drawing function
    std::uint8_t kind { 0 };  // the drawing kind of the output record
    LineStyle style { LineStyle::Solid };
    std::int32_t colour { -1 };  // 0x00BBGGRR, -1 none
    std::uint8_t width { 1 };
    std::uint8_t decimals { 255 };
    std::uint8_t halign { 0 };
    std::uint8_t valign { 1 };
    std::uint8_t font { 255 };
    SourcePos pos;
};

struct Program {
    std::vector<Node> nodes;
    std::vector<int> operands;
    std::vector<Output> outputs;

    const Node& Operand(const Node& node, int i) const { return nodes[operands[node.firstOperand + i]]; }
    int OperandIndex(const Node& node, int i) const { return operands[node.firstOperand + i]; }
};

}  // namespace qrcalc
