/*
 * Compiles the text of a strategy condition into a postfix list of elements and evaluates that
 * list against one candidate combination. NextConditionToken cuts the text into tokens,
 * CompileInto gives them priorities and bracket depths, PostfixBuilder reorders them and recodes
 * operators to single characters, and EvaluateCondition runs the result on a stack.
 * InitConditionCharClasses must run before any compiling: with the class table still zero, each
 * byte is skipped and a line compiles to nothing without an error.
 */
#include "options/strategy/engine/ConditionExpressions.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/codec.h"

namespace zrfunc::stgy {
namespace {

// Indexed by byte value. Class 0 marks bytes that are skipped between tokens, among them all bytes
// from 128 up, which can continue a name but not start one.
std::array<std::uint8_t, 256> g_classes {};

constexpr int ClassName = 1;
constexpr int ClassOperator = 2;
constexpr int ClassComma = 3;
constexpr int ClassSemicolon = 4;
constexpr int ClassLineEnd = 5;
constexpr int ClassSpace = 6;

// Bytes skipped where a token would start.
bool Skipped(unsigned char byte)
{
    const int c = g_classes[byte];
    return c == 0 || c == ClassLineEnd || c == ClassSpace;
}

// The text up to its first NUL, as the file's C strings end there.
std::string_view UpToNul(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// A higher number binds tighter. "&&" and "||" share priority 2, so a||b&&c groups from the left
// as (a||b)&&c. An operator not listed, such as "->", gets 0 and is never chosen as a split point.
int OperatorPriority(std::string_view token)
{
    static constexpr std::pair<std::string_view, int> Table[] = {
        { "=", 1 },  { "||", 2 }, { "&&", 2 }, { ">", 3 },  { "<", 3 },  { ">=", 3 }, { "<=", 3 }, { "!=", 3 },
        { "==", 3 }, { "+", 4 },  { "-", 4 },  { "<<", 4 }, { ">>", 4 }, { "*", 5 },  { "/", 5 },  { "&", 5 },
        { "|", 5 },  { "%", 5 },  { "++", 6 }, { "--", 6 }, { "!", 7 },  { ".", 8 },  { "[", 9 },  { "]", 9 },
        { "(", 10 }, { ")", 10 },
    };
    for (const auto& [text, priority] : Table)
        if (text == token) return priority;
    return 0;
}

std::string_view TextOf(const exper& e) { return std::string_view(e.Text, ::strnlen(e.Text, sizeof e.Text)); }

void SetText(exper& e, std::string_view text)
{
    // Cuts the text to leave room for a NUL; the zeroed tail also removes what a longer earlier
    // text left behind, so TextOf ends at the right place.
    const std::size_t n = std::min(text.size(), sizeof e.Text - 1);
    std::memcpy(e.Text, text.data(), n);
    std::memset(e.Text + n, 0, sizeof e.Text - n);
}

bool IsOperator(const exper& e, std::string_view text) { return e.Type == ExperOperator && TextOf(e) == text; }

// ---- Postfix conversion over positions in the expression, so nothing large is copied ----

class PostfixBuilder {
public:
    PostfixBuilder(const std::vector<exper>& elements, std::vector<exper>& output) : m_elements(elements), m_output(output) {}

    // Splits the part at its loosest operator, converts both sides and then appends the operator.
    // 10>3+5 splits at ">" (key 3 against 4 for "+"), so the output is 10 3 5 + >. The positions
    // are taken by value because the bracket steps edit them, while the elements stay unchanged.
    bool Convert(std::vector<int> part)
    {
        if (!RepairBrackets(part)) return false;
        StripOuterBrackets(part);
        if (part.size() == 2) return Unary(part);
        const int split = SplitPoint(part);
        if (split < 0) {
            // Without an operator only a single element can stand. An empty part is accepted: it
            // comes from an empty expression or from the missing side of an operator.
            if (part.size() > 1) return false;
            if (part.size() == 1) m_output.push_back(At(part[0]));
            return true;
        }
        // The operator itself goes to neither side, so each recursion works on a shorter part and
        // the conversion ends.
        const std::vector<int> left(part.begin(), part.begin() + split);
        const std::vector<int> right(part.begin() + split + 1, part.end());
        if (!Convert(left) || !Convert(right)) return false;
        exper op = At(part[static_cast<std::size_t>(split)]);
        SetText(op, BinaryCode(TextOf(op), left.empty()));
        m_output.push_back(op);
        return true;
    }

private:
    const exper& At(int index) const { return m_elements[static_cast<std::size_t>(index)]; }

    // A ")" without its "(" goes; one "(" left open goes; two or more fail.
    bool RepairBrackets(std::vector<int>& part) const
    {
        // Unpaired brackets also arise from splitting. ((a+b)) loses its outer pair, then splits
        // at "+" into "(a" and "b)", and each side drops its lone bracket here.
        std::vector<std::size_t> open;
        for (std::size_t k = 0; k < part.size();) {
            const exper& e = At(part[k]);
            if (IsOperator(e, "(")) {
                open.push_back(k);
            } else if (IsOperator(e, ")")) {
                if (open.empty()) {
                    part.erase(part.begin() + static_cast<std::ptrdiff_t>(k));
                    // The next element has moved to position k, so k must not advance.
                    continue;
                }
                open.pop_back();
            }
            ++k;
        }
        if (open.size() >= 2) return false;
        // The stored position still holds, because elements are erased above only while no bracket
        // is open.
        if (open.size() == 1) part.erase(part.begin() + static_cast<std::ptrdiff_t>(open.front()));
        return true;
    }

    void StripOuterBrackets(std::vector<int>& part) const
    {
        if (part.size() < 2 || !IsOperator(At(part.front()), "(")) return;
        int nest = 0;
        for (std::size_t k = 0; k < part.size(); ++k) {
            if (IsOperator(At(part[k]), "(")) ++nest;
            else if (IsOperator(At(part[k]), ")") && --nest == 0) {
                // Only a pair that encloses the whole part goes. In (a)+(b) the first bracket
                // closes before the end, and removing the outer two would leave a)+(b.
                if (k + 1 == part.size()) {
                    part.pop_back();
                    part.erase(part.begin());
                }
                return;
            }
        }
    }

    // The loosest operator, brackets counting ten levels each; the rightmost of equals.
    int SplitPoint(const std::vector<int>& part) const
    {
        int best = -1;
        int bestKey = 0;
        for (std::size_t k = 0; k < part.size(); ++k) {
            const exper& e = At(part[k]);
            if (e.Type != ExperOperator || e.Priority <= 0) continue;
            const std::string_view text = TextOf(e);
            if (text == "(" || text == ")" || text == "." || text == "[" || text == "]") continue;
            // Ten per level is enough: the highest priority that can split is 7, below the lowest
            // key one level deeper, 11. In (a+b)*c the "+" has key 14 and the "*" key 5, so the
            // split falls on "*".
            const int key = e.Priority + 10 * e.Depth;
            // Taking the later of equal keys groups from the left: a-b-c splits at the second
            // minus and is computed as (a-b)-c.
            if (best < 0 || key <= bestKey) {
                best = static_cast<int>(k);
                bestKey = key;
            }
        }
        return best;
    }

    // Handles one operator and one operand in either order and writes the operand first, so -a
    // becomes a followed by n. The codes differ from the binary ones, which keeps a sign apart
    // from a subtraction. Two operands, two operators or an unlisted operator leave the code empty
    // and fail.
    bool Unary(const std::vector<int>& part)
    {
        const exper& first = At(part[0]);
        const exper& second = At(part[1]);
        std::string_view code;
        const exper* operand = nullptr;
        const exper* op = nullptr;
        if (first.Type == ExperOperator && second.Type == ExperOperand) {
            static constexpr std::pair<std::string_view, std::string_view> Before[] = {
                { "&", "@" }, { "*", "$" }, { "-", "n" }, { "!", "!" }, { "++", "e" }, { "--", "h" },
            };
            for (const auto& [text, c] : Before)
                if (TextOf(first) == text) code = c;
            operand = &second;
            op = &first;
        } else if (first.Type == ExperOperand && second.Type == ExperOperator) {
            if (TextOf(second) == "++") code = "#";
            if (TextOf(second) == "--") code = "%";
            operand = &first;
            op = &second;
        }
        if (code.empty()) return false;
        m_output.push_back(*operand);
        exper coded = *op;
        SetText(coded, code);
        m_output.push_back(coded);
        return true;
    }

    // Apply switches on a single character, so operators of two characters need a code of one. "%"
    // becomes m because "%" already stands for "--". Operators not listed keep their own text.
    static std::string_view BinaryCode(std::string_view text, bool nothingLeft)
    {
        static constexpr std::pair<std::string_view, std::string_view> Codes[] = {
            { "&&", "a" }, { "||", "b" }, { "==", "d" }, { ">=", "j" }, { "<=", "k" }, { "!=", "l" },
            { "%", "m" },  { "<<", "o" }, { ">>", "p" }, { "++", "#" }, { "--", "%" },
        };
        if (text == "*" && nothingLeft) return "$";
        for (const auto& [from, to] : Codes)
            if (from == text) return to;
        return text;
    }

    const std::vector<exper>& m_elements;
    std::vector<exper>& m_output;
};

// One line's expressions, each in postfix, composites expanded; false on any failure.
bool CompileInto(std::string_view line, std::vector<exper>& out, int level)
{
    // Each bracketed composite nests one level; its text is at most 1000 bytes.
    if (level > static_cast<int>(MaxCompositeBytes)) return false;
    // Each pass of the loop below handles one expression up to a comma and appends its postfix to
    // the same output.
    line = UpToNul(line);
    int position = 0;
    for (;;) {
        std::vector<exper> elements;
        bool comma = false;
        std::string token;
        int tokenClass = 0;
        for (;;) {
            const int next = NextConditionToken(line, position, token, tokenClass);
            if (next < 0) return false;
            if (next == 0) break;
            position = next;
            // A semicolon is dropped and does not end the expression; only a comma or the end of
            // the text does.
            if (tokenClass == TokenSemicolon) continue;
            if (tokenClass == TokenComma) {
                comma = true;
                break;
            }
            if (token.size() > MaxElementTokenBytes) return false;
            exper e;
            SetText(e, token);
            e.Type = tokenClass == TokenOperand ? ExperOperand : ExperOperator;
            e.Priority = tokenClass == TokenOperand ? -1 : OperatorPriority(token);
            elements.push_back(e);
        }
        int depth = 0;
        for (exper& e : elements) {
            if (e.Type != ExperOperator) continue;
            if (TextOf(e) == "(") ++depth;
            else if (TextOf(e) == ")") --depth;
            // Depth is stored in eight bits, so nesting beyond 127 levels is refused before it
            // could wrap and upset the split keys. Brackets inside a composite do not count here,
            // as the composite is still one operand.
            if (depth > INT8_MAX || depth < INT8_MIN) return false;
            e.Depth = static_cast<std::int8_t>(depth);
        }
        std::vector<exper> postfix;
        if (!ToPostfix(std::move(elements), postfix)) return false;
        for (const exper& e : postfix) {
            const std::string_view text = TextOf(e);
            // An operand that holds a bracket is a composite. F(a,b+1) has its bracket at 1 and a
            // length of 8, so the inner text is the 5 bytes a,b+1, and the output becomes a b 1 +
            // F ( with the arguments ahead of the name.
            const std::size_t bracket = e.Type == ExperOperand ? text.find_first_of("([") : std::string_view::npos;
            if (bracket == std::string_view::npos) {
                if (e.Type == ExperOperand && text.size() > MaxOperandBytes) return false;
                out.push_back(e);
                continue;
            }
            // The composite's last byte is its closing bracket.
            if (!CompileInto(text.substr(bracket + 1, text.size() - bracket - 2), out, level + 1)) return false;
            exper name;
            SetText(name, text.substr(0, bracket));
            name.Type = ExperOperand;
            if (TextOf(name).size() > MaxOperandBytes) return false;
            out.push_back(name);
            exper open;
            SetText(open, text.substr(bracket, 1));
            open.Type = ExperOperator;
            open.Priority = OperatorPriority(TextOf(open));
            out.push_back(open);
        }
        if (!comma) return true;
    }
}

// ---- Evaluation ----

const std::string& AnsiField(const wchar_t* name, std::string& slot)
{
    if (slot.empty()) slot = platform::WideToAnsi(name);
    return slot;
}

// An empty text counts as a number and then reads as 0.
bool IsNumberText(std::string_view text)
{
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// A decimal integer with an optional sign, up to the first byte that is no digit; wraps.
std::int32_t LeadingInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        // Unsigned arithmetic makes an overflow wrap instead of being undefined. Reading stops at
        // a decimal point, so 12.5 gives 12.
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

std::int32_t LegValue(const StrategyTemplate& strategy, const CombinationWork& work, std::string_view text)
{
    // The first byte alone picks the leg, A being leg 0, and the field name starts after the first
    // dot. An unknown leg or field reads as 0 and does not fail the condition.
    const int leg = text.empty() ? -1 : text.front() - 'A';
    // Capped because the arrays in the combination hold MaxResultLegs entries, whatever the
    // template's own number of legs.
    const int legs = std::min(static_cast<int>(strategy.Legs.size()), MaxResultLegs);
    const std::size_t dot = text.find('.');
    if (leg < 0 || leg >= legs || dot == std::string_view::npos) return 0;
    const std::string_view field = text.substr(dot + 1);
    static std::string month, strike, price, underlying;
    // December 2024 reads as 202412 and January 2025 as 202501: good for ordering, but the
    // difference is 89 and not one month.
    if (field == AnsiField(L"月份", month)) return work.Expiry[leg].Year * 100 + work.Expiry[leg].Month;
    if (field == AnsiField(L"行权价", strike)) return work.Strike[leg];
    if (field == AnsiField(L"价格", price)) return work.Price[leg];
    if (field == AnsiField(L"标的价格", underlying)) return work.UnderlyingPrice[leg];
    return 0;
}

std::int32_t OperandValue(const StrategyTemplate& strategy, const CombinationWork& work, const exper& e)
{
    const std::string_view text = TextOf(e).substr(0, MaxOperandBytes);
    if (IsNumberText(text)) return LeadingInteger(text);
    return LegValue(strategy, work, text);
}

// Keeps the low 32 bits, so 2147483647 + 1 becomes -2147483648.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// The result of one operator, false when the condition fails at it.
bool Apply(char code, std::int64_t a, std::int64_t b, std::int32_t& result)
{
    switch (code) {
    case '+': result = Wrap(a + b); return true;
    case '-': result = Wrap(a - b); return true;
    case '*': result = Wrap(a * b); return true;
    case '/':
        // A zero divisor fails the whole condition. The operands are 64 bits wide, so even the
        // lowest 32-bit value divided by -1 has a result, which Wrap then cuts.
        if (b == 0) return false;
        result = Wrap(a / b);
        return true;
    case 'm':
        if (b == 0) return false;
        result = Wrap(a % b);
        return true;
    case '<': result = a < b; return true;
    case '>': result = a > b; return true;
    case 'k': result = a <= b; return true;
    case 'j': result = a >= b; return true;
    case 'd': result = a == b; return true;
    case 'l': result = a != b; return true;
    // Both sides are already computed, so there is no short circuit: a division by zero on either
    // side has ended the condition before this point.
    case 'a': result = a != 0 && b != 0; return true;
    case 'b': result = a != 0 || b != 0; return true;
    // Codes without a case end here, among them those Unary writes and the opening bracket of a
    // composite, and make the condition 0.
    default: return false;
    }
}

}  // namespace

void InitConditionCharClasses()
{
    g_classes.fill(0);
    for (const unsigned char c : std::string_view("._0123456789")) g_classes[c] = ClassName;
    for (int c = 'A'; c <= 'Z'; ++c) g_classes[c] = ClassName;
    for (int c = 'a'; c <= 'z'; ++c) g_classes[c] = ClassName;
    for (const unsigned char c : std::string_view("!\"%&'()*+-/<=>[]{|}")) g_classes[c] = ClassOperator;
    g_classes[','] = ClassComma;
    g_classes[';'] = ClassSemicolon;
    g_classes['\r'] = g_classes['\n'] = ClassLineEnd;
    g_classes[' '] = ClassSpace;
}

int ConditionCharClass(unsigned char byte) { return g_classes[byte]; }

// Returns the position just after the token, 0 at the end of the text and -1 on failure. A token
// ends at 1 or later, so 0 cannot be mistaken for a position. Callers pass the result back in to
// get the next token.
int NextConditionToken(std::string_view text, int position, std::string& token, int& tokenClass)
{
    token.clear();
    tokenClass = 0;
    text = UpToNul(text);
    if (position < 0) return -1;
    std::size_t i = static_cast<std::size_t>(position);
    while (i < text.size() && Skipped(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) return 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const int c = g_classes[byte(i)];
    if (c == ClassName) {
        const std::size_t start = i;
        while (i < text.size() && (g_classes[byte(i)] == ClassName || byte(i) >= 128)) ++i;
        if (i - start > MaxTokenBytes) return -1;
        // Looks past blanks for a bracket, which would make the name a composite. If there is
        // none, the position returned is still the end of the name.
        std::size_t next = i;
        while (next < text.size() && Skipped(byte(next))) ++next;
        if (next < text.size() && (text[next] == '(' || text[next] == '[')) {
            const char open = text[next];
            const char close = open == '(' ? ')' : ']';
            int nest = 0;
            std::size_t k = next;
            for (; k < text.size(); ++k) {
                // Counts only the kind of bracket that opened the composite; the other kind is
                // taken as plain text and checked when the inner text is compiled.
                if (text[k] == open) ++nest;
                else if (text[k] == close && --nest == 0) break;
            }
            if (k >= text.size() || k + 1 - start > MaxCompositeBytes) return -1;
            token.assign(text.substr(start, k + 1 - start));
            tokenClass = TokenOperand;
            return static_cast<int>(k + 1);
        }
        token.assign(text.substr(start, i - start));
        tokenClass = TokenOperand;
        return static_cast<int>(i);
    }
    if (c == ClassOperator) {
        static constexpr std::string_view Pairs[] = { "!=", "&&", "++", "--", "->", "<=", "<<", "==", ">=", ">>", "||" };
        // Pairs are tried before single characters, otherwise ">=" would be read as ">" followed
        // by "=".
        if (i + 1 < text.size()) {
            const std::string_view two = text.substr(i, 2);
            for (const std::string_view pair : Pairs) {
                if (two != pair) continue;
                token.assign(two);
                tokenClass = TokenOperator;
                return static_cast<int>(i + 2);
            }
        }
        // "!" is accepted only as part of "!=".
        if (text[i] == '!') return -1;
        token.assign(1, text[i]);
        tokenClass = TokenOperator;
        return static_cast<int>(i + 1);
    }
    token.assign(1, text[i]);
    // Only a comma or a semicolon can get here, since the other classes were skipped or handled
    // above.
    tokenClass = c == ClassComma ? TokenComma : TokenSemicolon;
    return static_cast<int>(i + 1);
}

int CompileCondition(std::string_view line, std::vector<exper>& condition)
{
    // Compiled into a local list first, so a line that fails leaves the caller's condition as it
    // was. A line that succeeds is appended to what is already there.
    std::vector<exper> compiled;
    if (!CompileInto(line, compiled, 0)) return 0;
    condition.insert(condition.end(), compiled.begin(), compiled.end());
    return 1;
}

// On failure the output may already hold part of the result, so callers should pass a list they
// can throw away, as CompileInto does.
bool ToPostfix(std::vector<exper> elements, std::vector<exper>& output)
{
    std::vector<int> all(elements.size());
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
    return PostfixBuilder(elements, output).Convert(std::move(all));
}

std::int32_t EvaluateCondition(const StrategyTemplate& strategy, const CombinationWork& work)
{
    // The list is reduced from the left: at each operator the two elements before it become its
    // result. Everything before an operator is then an operand, so the list up to the scan is
    // a stack of values, and the reduction needs no working copy of the elements.
    struct Entry {
        const exper* operand;  // the element itself until an operator replaced it
        std::int32_t value;
    };
    // Also ensures that the stack has a first element for the final read.
    if (strategy.Condition.empty()) return 0;
    // Kept per thread so its memory is reused between calls. Entries point into the strategy's
    // condition, so those of an earlier call must be cleared before use.
    thread_local std::vector<Entry> stack;
    stack.clear();
    for (const exper& e : strategy.Condition) {
        if (e.Type != ExperOperator) {
            stack.push_back({ &e, 0 });
            continue;
        }
        if (stack.size() < 2) return 0;
        Entry& left = stack[stack.size() - 2];
        const Entry& right = stack.back();
        // An operand's value is looked up only when an operator uses it. For 10 3 5 + > the "+"
        // turns the stack into 10 8, and ">" then leaves 1.
        const std::int32_t a = left.operand ? OperandValue(strategy, work, *left.operand) : left.value;
        const std::int32_t b = right.operand ? OperandValue(strategy, work, *right.operand) : right.value;
        const std::string_view code = TextOf(e);
        std::int32_t result = 0;
        if (code.size() != 1 || !Apply(code.front(), a, b, result)) return 0;
        left = { nullptr, result };
        stack.pop_back();
    }
    // The first element's text read as a decimal integer.
    return stack.front().operand ? LeadingInteger(TextOf(*stack.front().operand)) : stack.front().value;
}

}  // namespace zrfunc::stgy
