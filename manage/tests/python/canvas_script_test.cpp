// A chart strategy written in Python draws on its instance's canvas through StrategyBase.canvas,
// and the chart's proxy copies what it drew.
#include "PythonStrategyKit.h"

#include "manage/canvas/Canvas.h"
#include "manage/canvas/GuiStrategyProxy.h"

namespace strategytest {

namespace {

// OnStart reaches the canvas both ways, by the property and by GetCanvas(), and the two drawings
// must land on the same one. The line's values run from 3000 to 3059, and the text sits on the
// last of them, index 59.
constexpr const char* DrawingScript = R"(import StrategyManage

class Drawing(StrategyManage.StrategyBase):
    def OnStart(self, param):
        values = [{'Type': 4, 'Value': 3000 + i} for i in range(60)]
        self.canvas.DrawLine('趋势', values, 1, 2, 0x0000FF, 255)
        self.GetCanvas().DrawText('标记', {'XIndex': 59, 'YValue': 3059.0, 'YOffset': -8, 'Text': '买'}, 0, 0, 0, 0)
        return 0

class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return Drawing()

def init():
    StrategyManage.RegisterStrategy('ScriptDrawing', Factory())
    return True
)";

// The proxy writes its copy into the record owned here, so the pointer is good only while the
// holder lives. Each output below gets a holder of its own.
class Holder final : public Veko::Strategy::OutputDataObj {
public:
    _outputdata* GetRecord() override { return &record; }
    _outputdata record;
};

TEST(StrategyScripts, AChartScriptDrawsOnItsInstancesCanvas)
{
    ScriptInstallation installation("drawing");
    installation.WriteScript("ScriptDrawing", DrawingScript);
    installation.WriteCatalogue({ ScriptItem(L"ScriptDrawing", 4, 1) });
    const auto manager = installation.Start();
    const std::wstring id = manager->CreateInstance(L"ScriptDrawing", Json::Value());
    ASSERT_FALSE(id.empty());
    Veko::Strategy::GuiStrategyProxyI* proxy = manager->GetInstanceProxy(id);
    ASSERT_TRUE(proxy);
    // Creating the instance draws nothing; the outputs appear only once OnStart has run.
    EXPECT_EQ(proxy->GetOutputCount(), 0);
    manager->StartInstance(id, Json::Value());
    ASSERT_EQ(manager->FindInstance(id)->GetState(), Veko::Strategy::StrategyInst::Running);
    // Fatal, since both outputs are read by index. They come in the order drawn: the line, then
    // the text.
    ASSERT_EQ(proxy->GetOutputCount(), 2);
    Holder line;
    ASSERT_TRUE(proxy->GetOutputData(line, 0));
    EXPECT_EQ(platform::AnsiToWide(line.record.name), L"趋势");
    EXPECT_EQ(line.record.width, 2);
    EXPECT_EQ(line.record.colour, 0x0000FF);
    ASSERT_EQ(line.record.count, 60u);
    EXPECT_DOUBLE_EQ(line.record.values[59].AsDouble(), 3059.0);
    Holder mark;
    ASSERT_TRUE(proxy->GetOutputData(mark, 1));
    EXPECT_EQ(mark.record.kind, 21);
    // The text at XIndex 59 needs the slots 0 to 59, which makes 60, and one more at index 60
    // carries the YOffset of -8.
    ASSERT_EQ(mark.record.furtherLength, 61u);
    EXPECT_EQ(platform::AnsiToWide(mark.record.further[59].TextOrEmpty()), L"买");
    EXPECT_EQ(mark.record.further[60].AsInt32(), -8);
}

}  // namespace

}  // namespace strategytest
