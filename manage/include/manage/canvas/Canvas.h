// Canvas: a chart strategy's drawing surface. The strategy publishes named outputs, each one
// output record of the formula engine (_outputdata, the record the chart's renderer draws for
// indicator lines); the first call with a name makes the output, later calls rewrite it. The
// chart copies the outputs through the strategy's proxy.
//
// Values: {"Type": kind, "Value": value} as the engine's tagged values (CalcParam): 0 empty,
// 2 and 6 a 32-bit integer, 4 a number (a number that is not finite stays empty, so the chart's
// scales never meet it), 5 a text in the ANSI code page, any other kind with an empty payload.
// Names go into the record in the ANSI code page, cut to 15 bytes at a character's end.
//
// An element of a data array that is neither an object nor null raises the JSON library's type
// error; what was converted before it stays, the rest of the replaced array is empty. A text,
// number, picture or icon at an "XIndex" below 0 or from MaxXIndex on is refused, the output
// untouched.
//
// Threads: every operation holds the canvas's lock for its whole run; strategies draw from
// their own threads, the chart copies from its UI thread. Texts are shared between the records
// and their copies, their counts changed atomically.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "qrcalc/CalcInterface.h"
#include "sdk/component/GuiStrategyProxyI.h"
#include "sdk/component/StrategyI.h"

namespace Veko::Strategy {

class Canvas : public CanvasI {
public:
    static constexpr int MaxXIndex = 1 << 20;
    // The draw kinds of the operations other than DrawLine.
    static constexpr std::uint8_t KLineKind = 17;
    static constexpr std::uint8_t BarLineKind = 12;
    static constexpr std::uint8_t TextKind = 21;
    static constexpr std::uint8_t NumberKind = 19;
    static constexpr std::uint8_t BmpKind = 14;
    static constexpr std::uint8_t IconKind = 16;

    void DrawLine(const std::wstring& name, const Json::Value& data, std::uint8_t kind, std::uint8_t width,
                  std::uint32_t colour, std::uint8_t lineOption) override;
    void DrawKLine(const std::wstring& name, const Json::Value& data) override;
    void DrawBarLine(const std::wstring& name, const Json::Value& data) override;
    void DrawText(const std::wstring& name, const Json::Value& data, std::uint8_t, std::uint8_t, std::uint8_t,
                  std::uint32_t) override;
    void DrawNumber(const std::wstring& name, const Json::Value& data, std::uint8_t, std::uint8_t, std::uint8_t,
                    std::uint32_t) override;
    void DrawBmp(const std::wstring& name, const Json::Value& data) override;
    void DrawIcon(const std::wstring& name, const Json::Value& data) override;

    int GetOutputCount();
    // A deep copy of the output at `index` into the holder's record (its columns new[] arrays,
    // texts shared); false, the holder untouched, beyond the outputs.
    bool CopyOutput(OutputDataObj& holder, int index);

private:
    _outputdata& OutputNamed(const std::wstring& name);
    void DrawBars(const std::wstring& name, const Json::Value& data, std::uint8_t kind);
    void DrawPicture(const std::wstring& name, const Json::Value& data, std::uint8_t kind);

    std::mutex m_lock;
    std::vector<std::pair<std::wstring, std::shared_ptr<_outputdata>>> m_outputs;
};

// The tagged value of a value description. Raises the JSON library's type error for a value
// that is neither an object nor null.
CalcParam VekoVarFromJson(const Json::Value& description);
// The name as the record holds it: the ANSI form, at most 15 bytes, whole characters.
std::string OutputNameOf(const std::wstring& name);
// Every field of `from` into `to`, which is cleared first: new columns of the same lengths,
// texts shared.
void CopyOutputRecord(_outputdata& to, const _outputdata& from);

}  // namespace Veko::Strategy
