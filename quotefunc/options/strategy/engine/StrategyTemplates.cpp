/*
 * Turns the template file into the process-wide list that lookups search. LineReader cuts the file
 * into byte lines and TemplateParser runs a small state machine over them: outside a template it
 * waits for an opening brace, inside one a keyword line hands the reader to a section method,
 * which consumes its own lines and returns. Finish is the one way into the list and checks the leg
 * letters first. Words are compared as ANSI bytes and become wide text when stored. Loading clears
 * the list, so pointers from FindStrategyTemplate do not outlive a reload.
 */
#include "options/strategy/engine/StrategyTemplates.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "options/strategy/engine/ConditionExpressions.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"

namespace zrfunc::stgy {
namespace {

// The file's words in the ANSI code page.
struct TemplateWords {
    // Converted once per parser, so file lines can be compared as raw bytes without converting
    // each of them. The source literals are wide, the file is not.
    std::string category = platform::WideToAnsi(L"分类");
    std::string legs = platform::WideToAnsi(L"合约");
    std::string dates = platform::WideToAnsi(L"日期");
    std::string condition = platform::WideToAnsi(L"条件");
    std::string icon = platform::WideToAnsi(L"图标");
    std::string description = platform::WideToAnsi(L"说明");
    std::string option = platform::WideToAnsi(L"期权");
    std::string underlying = platform::WideToAnsi(L"期权标的");
    std::string buy = platform::WideToAnsi(L"买");
    std::string sell = platform::WideToAnsi(L"卖");
    std::string quantity = platform::WideToAnsi(L"数量");
    std::string call = platform::WideToAnsi(L"认购");
    std::string put = platform::WideToAnsi(L"认沽");
    std::string covered = platform::WideToAnsi(L"备兑");
    std::string uncovered = platform::WideToAnsi(L"非备兑");
};

constexpr std::string_view EndWord = "#END";

// substr stops at the end of the line, so a line shorter than the word compares unequal and needs
// no length check.
bool StartsWith(std::string_view line, std::string_view word) { return line.substr(0, word.size()) == word; }

// Keywords are told apart by their first four bytes (two GBK characters).
bool IsKeyword(std::string_view line, const std::string& keyword)
{
    // Whatever follows the first two characters on a keyword line is ignored. A new keyword must
    // therefore differ from the others within those four bytes.
    const std::string_view head = std::string_view(keyword).substr(0, 4);
    return line.size() >= head.size() && line.substr(0, head.size()) == head;
}

// At most `limit` bytes of an ANSI text, cut before a character that would not fit whole.
std::wstring AnsiCut(std::string_view bytes, std::size_t limit)
{
    const std::wstring wide = platform::AnsiToWide(bytes);
    if (bytes.size() <= limit) return wide;
    // Counts the bytes each character takes in the ANSI code page. With a limit of 31 and sixteen
    // two-byte characters, fifteen use 30 bytes, the next would make 32, and the cut falls at k =
    // 15.
    std::size_t used = 0, k = 0;
    for (; k < wide.size(); ++k) {
        const std::size_t size = platform::WideToAnsi(std::wstring_view(wide).substr(k, 1)).size();
        if (used + size > limit) break;
        used += size;
    }
    return wide.substr(0, k);
}

class LineReader {
public:
    explicit LineReader(std::FILE* file) : m_file(file) {}
    // The next line with its line end, at most 1023 bytes, up to a NUL it holds.
    bool Next(std::string& line)
    {
        line.clear();
        // The size is tested before the read, so at the limit no byte is taken and lost: the next
        // call goes on with the rest of the line. The int keeps a 0xFF byte distinct from EOF.
        for (int c; line.size() < MaxTemplateLineBytes && (c = std::fgetc(m_file)) != EOF;) {
            line.push_back(static_cast<char>(c));
            if (c == '\n') break;
        }
        if (line.empty()) return false;
        // A line that starts with a NUL comes back empty but still returns true; false means the
        // end of the file alone.
        if (const std::size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
        return true;
    }

private:
    std::FILE* m_file;
};

void LogRefused(const StrategyTemplate& strategy)
{
    // Without a log service the template is still left out, just silently.
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1,
                              platform::FormatW(L"期权策略模板 %s-%s 的合约腿不是依次为 A 到 D 的至多四条，未加载",
                                                strategy.Category.c_str(), strategy.Name.c_str()),
                              L"", L"OptionStrategy");
}

// Legs A, B, C, D in sequence, at most four of them.
bool HasLettersInSequence(const StrategyTemplate& strategy)
{
    // The map iterates by letter, so the order of the legs in the file does not matter. Legs A and
    // C fail, because C meets the expected B; a template without legs passes.
    if (strategy.Legs.size() > static_cast<std::size_t>(MaxResultLegs)) return false;
    char expected = 'A';
    for (const auto& [letter, leg] : strategy.Legs)
        if (letter != expected++) return false;
    return true;
}

class TemplateParser {
public:
    TemplateParser(LineReader& reader, std::vector<StrategyTemplate>& list) : m_reader(reader), m_list(list) {}

    void Run()
    {
        std::string raw;
        while (m_reader.Next(raw)) {
            const std::string_view line = TrimLine(raw);
            if (!m_current) {
                if (StartsWith(line, "{")) m_current.emplace();
                // Text between templates is skipped, keyword lines included, until a line opens
                // the next one.
                continue;
            }
            if (StartsWith(line, "}")) Finish();
            else if (IsKeyword(line, m_words.category)) ReadCategory();
            else if (IsKeyword(line, m_words.legs)) ReadLegs();
            else if (IsKeyword(line, m_words.dates)) ReadMonthLegs();
            else if (IsKeyword(line, m_words.condition)) ReadCondition();
            else if (IsKeyword(line, m_words.icon)) ReadIcon();
            else if (IsKeyword(line, m_words.description)) ReadDescription();
        }
        // Closes a template that the file ends in without its brace; after a proper close this
        // does nothing.
        Finish();
    }

private:
    void Finish()
    {
        if (!m_current) return;
        if (HasLettersInSequence(*m_current)) m_list.push_back(std::move(*m_current));
        else LogRefused(*m_current);
        // Moving from the template leaves the optional engaged, so it has to be reset for Run to
        // look for the next opening brace.
        m_current.reset();
    }

    // The line a one-line section ends with; anything else ends the template.
    void ExpectEnd()
    {
        std::string raw;
        // The line read here is used up. If it is the closing brace, the template ends as usual;
        // with other text it also goes to the list as read so far, and Run skips the rest up to
        // the next opening brace.
        if (!m_reader.Next(raw) || !StartsWith(TrimLine(raw), EndWord)) Finish();
    }

    void ReadCategory()
    {
        std::string raw;
        if (!m_reader.Next(raw)) return;
        std::string_view rest = TrimLine(raw);
        std::string_view words[2];
        // The first word is the category and the second the name; further words are ignored. With
        // a single word the rest becomes empty and the name stays empty.
        for (std::string_view& word : words) {
            rest = TrimLine(rest);
            const std::size_t end = rest.find_first_of(" \t");
            word = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        }
        m_current->Category = AnsiCut(words[0], MaxTemplateWordBytes);
        m_current->Name = AnsiCut(words[1], MaxTemplateWordBytes);
        ExpectEnd();
    }

    void ReadLegs()
    {
        std::string raw;
        // Takes every line up to the end word, so a closing brace before it is handed to ReadLeg,
        // which drops it, and does not end the template.
        while (m_reader.Next(raw)) {
            const std::string_view line = TrimLine(raw);
            if (StartsWith(line, EndWord)) return;
            ReadLeg(line);
        }
    }

    void ReadLeg(std::string_view line)
    {
        const std::size_t dash = line.find('-');
        // A leg line starts with one letter and a dash. "A-期权 买 认购 数量:2" gives leg A the kind 期权,
        // BS '0', CallPut 'C' and Volume 2. In GBK the second byte of a character is 0x40 or
        // above, so searching bytes for a dash, space, comma or colon cannot hit half a character.
        if (dash != 1) return;
        TemplateLeg leg;
        bool kind = false, direction = false, quantity = false;
        std::string_view rest = line.substr(2);
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            const std::string_view piece = TrimLine(rest.substr(0, space));
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            // Repeated spaces yield empty pieces, which are passed over.
            if (piece.empty()) continue;
            const std::string_view word = piece.substr(0, MaxLegWordBytes);
            if (word == m_words.option || word == m_words.underlying) {
                leg.Kind = platform::AnsiToWide(word);
                kind = true;
            } else if (word.find(',') != std::string_view::npos) {
                leg.Kind = CutText(platform::AnsiToWide(word), 31);
                kind = true;
            } else if (word == m_words.buy || word == m_words.sell) {
                leg.BS = word == m_words.buy ? '0' : '1';
                direction = true;
            } else if (StartsWith(word, m_words.quantity)) {
                const std::size_t colon = word.find(':');
                // "数量:3" gives 3. Without a colon, or with no number after it, the volume is 0,
                // yet the quantity still counts as given.
                leg.Volume = colon == std::string_view::npos ? 0 : std::atoi(std::string(word.substr(colon + 1)).c_str());
                quantity = true;
            } else if (word == m_words.call) {
                leg.CallPut = 'C';
            } else if (word == m_words.put) {
                leg.CallPut = 'P';
            } else if (word == m_words.covered || word == m_words.uncovered) {
                leg.BDFlag = word == m_words.covered ? 1 : 0;
            }
        }
        // Kind, direction and quantity are required; call or put and covered are optional and keep
        // their defaults. An incomplete line is dropped, so if B lacks its quantity beside A and
        // C, the gap makes Finish refuse the whole template. A repeated letter replaces the
        // earlier leg.
        if (kind && direction && quantity) m_current->Legs[line.front()] = leg;
    }

    void ReadMonthLegs()
    {
        std::string raw;
        while (m_reader.Next(raw)) {
            const std::string_view line = TrimLine(raw);
            if (StartsWith(line, EndWord)) return;
            // Only the first character of a line with a dot is kept, as the leg letter. Repeats
            // collapse in the set, and the letter is not matched against the legs here.
            if (line.find('.') != std::string_view::npos) m_current->MonthLegs.insert(line.front());
        }
    }

    void ReadCondition()
    {
        std::string raw;
        if (!m_reader.Next(raw)) return;
        CompileCondition(TrimLine(raw), m_current->Condition);
        ExpectEnd();
    }

    void ReadIcon()
    {
        std::string raw;
        if (!m_reader.Next(raw)) return;
        const std::string_view line = TrimLine(raw);
        // The text before the equals sign is not looked at. A line without one leaves the icon at
        // 0.
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos)
            m_current->Icon = std::atoi(std::string(line.substr(equals + 1)).c_str());
        ExpectEnd();
    }

    // Lines as they stand, line ends kept, while the whole stays within 512 bytes; the first
    // line that would pass it ends the description and is dropped.
    void ReadDescription()
    {
        std::string text, raw;
        while (m_reader.Next(raw)) {
            // Tested on the untrimmed line, unlike in the other sections: an indented end word is
            // part of the description.
            if (StartsWith(raw, EndWord)) break;
            // Line ends count too: with 500 bytes held, a line of 11 bytes plus CR and LF would
            // make 513 and stops the reading.
            if (text.size() + raw.size() > MaxDescriptionBytes) break;
            text += raw;
        }
        m_current->Description = CutText(platform::AnsiToWide(text), MaxDescriptionBytes);
    }

    LineReader& m_reader;
    std::vector<StrategyTemplate>& m_list;
    const TemplateWords m_words;
    std::optional<StrategyTemplate> m_current;
};

}  // namespace

std::vector<StrategyTemplate>& StrategyTemplates()
{
    // Built on the first call, so it exists for whichever caller comes first.
    static std::vector<StrategyTemplate> list;
    return list;
}

std::wstring StrategyTemplateFilePath()
{
    return platform::JoinPath(GetCfgFolder(), L"OptionStrategyCfg/OptionsStrategyTemplate.ini");
}

void LoadStrategyTemplates() { LoadStrategyTemplatesFrom(StrategyTemplateFilePath()); }

void LoadStrategyTemplatesFrom(const std::wstring& path)
{
    std::vector<StrategyTemplate>& list = StrategyTemplates();
    // Cleared before the file is opened, so a failed open leaves an empty list and not the
    // previous one.
    list.clear();
    std::FILE* file = std::fopen(platform::ToFileSystemPath(path).c_str(), "rb");
    if (!file) return;
    LineReader reader(file);
    TemplateParser(reader, list).Run();
    std::fclose(file);
}

std::string_view TrimLine(std::string_view line)
{
    constexpr std::string_view Blanks = " \t\r\n";
    const std::size_t first = line.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    // The result is a view into the caller's text and lasts no longer than it. For "  A \r\n" the
    // first and last kept positions are both 2, which gives the length 1.
    return line.substr(first, line.find_last_not_of(Blanks) - first + 1);
}

const StrategyTemplate* FindStrategyTemplate(const std::wstring& category, const std::wstring& name)
{
    // Compares with the stored texts, which were cut to 31 bytes on loading. The pointer refers
    // into the list itself.
    for (const StrategyTemplate& strategy : StrategyTemplates())
        if (strategy.Category == category && strategy.Name == name) return &strategy;
    return nullptr;
}

}  // namespace zrfunc::stgy
