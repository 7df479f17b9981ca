// The module "LineKit" as scripts see it: gePoint's arithmetic, the base's members over the
// charts' own transform, the script's key-value files, the hook dispatch of a scripted type, and
// scripts that raise, loop or hand over what does not fit.
#include "ScriptFixture.h"

#include "drawing/entity/EntGeneral.h"

namespace linekitmoduletest {

using namespace scripttest;

// A scripted type whose hooks a test sets: "Probe" draws a segment between its anchors and counts
// the calls of its hooks in `calls`.
constexpr const char* ProbeScript = R"(import LineKit

class Probe(LineKit.EntImplBase):
    calls = {}
    draw = None
    def __init__(self):
        LineKit.EntImplBase.__init__(self, 2)
    def Count(self, name):
        Probe.calls[name] = Probe.calls.get(name, 0) + 1
    def Draw(self, ct, canvas, mode):
        self.Count('Draw')
        if Probe.draw:
            Probe.draw(self, ct, canvas)
        if self.GetAnchorCounter() > 1:
            self.DrawLine(ct, canvas, self.GetAnchorPoint(ct, 0), self.GetAnchorPoint(ct, 1), 0, 'Line')

class Factory(LineKit.EntityImplFactoryI):
    def CreateObj(self):
        return Probe()

def init():
    LineKit.RegisterEntityImpl('探针', Factory())
    return 1
)";

// The interpreter outlives each test, and with it the imported probe module and the attributes of
// its class. The constructor therefore clears the call counts and the draw hook after the import,
// and the destructor drops the hook again so that no later test runs this one's function.
class LineKitModule : public ScriptTest {
protected:
    LineKitModule()
    {
        WriteScript("probe_types.py", ProbeScript);
        EXPECT_TRUE(ImportFolder());
        EXPECT_TRUE(Run("import LineKit, probe_types\nfrom LineKit import gePoint\nprobe_types.Probe.calls = {}\n"
                        "probe_types.Probe.draw = None"));
        Bind("ct", transform);
    }
    ~LineKitModule() override { Run("probe_types.Probe.draw = None"); }

    // A drawing of the probe type with two anchors, its implementation bound as "probe".
    std::shared_ptr<EntGeneral> PlacedProbe()
    {
        auto drawing = std::make_shared<EntGeneral>(L"探针");
        const auto impl = drawing->GetImpl();
        EXPECT_TRUE(impl);
        if (!impl) return drawing;
        // The two accepted points become the anchors (5, 50) and (15, 80), which the hit tests
        // below repeat as literals.
        impl->OnAcceptPoint(transform, gePoint(5, 50));
        impl->OnAcceptPoint(transform, gePoint(15, 80));
        // The global "probe" keeps the implementation alive even when the caller drops the
        // returned drawing. A test that needs the owner, for its identity or precision, must hold
        // the result.
        Bind("probe", impl);
        return drawing;
    }
    static int Calls(const std::string& hook)
    {
        // A hook that was never called counts as 0. If the expression raises, Eval gives "None"
        // and stoi throws, so a broken query is not mistaken for a zero count.
        return std::stoi(Eval("probe_types.Probe.calls.get('" + hook + "', 0)"));
    }
};

// An expression with a comma evaluates to a tuple, so both coordinates are compared as one text.
// Dividing by 0 divides by 0.0000001 instead, which turns (1, 2) into (10000000, 20000000). Move
// subtracts its arguments: (5, 5) moved by (1, 2) is (4, 3).
TEST_F(LineKitModule, PointArithmeticTakesPointsAndNumbersAndClampsTheDivisor)
{
    struct Case {
        const char* expression;
        const char* expected;
    } const cases[] = {
        { "(gePoint(1, 2) - 1).x, (gePoint(1, 2) - 1).y", "(0.0, 1.0)" },
        { "(gePoint(1, 2) * 2).x, (gePoint(1, 2) * 2).y", "(2.0, 4.0)" },
        { "(gePoint(1, 2) / 0).x, (gePoint(1, 2) / 0).y", "(10000000.0, 20000000.0)" },
        { "(gePoint(1, 2) + gePoint(3, 4)).x, (gePoint(1, 2) - gePoint(3, 5)).y", "(4.0, -3.0)" },
        { "(gePoint(1, 2) + 0.5).y, gePoint().x", "(2.5, 0.0)" },
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    ASSERT_TRUE(Run("moved = gePoint(5, 5)\nmoved.Move(1, 2)"));
    EXPECT_EQ(Eval("moved.x, moved.y"), "(4.0, 3.0)");
    // Only the point is the left operand.
    EXPECT_EQ(Eval("2 * gePoint(1, 1)"), "None");
}

// An implementation made directly by the script belongs to no drawing: it has no stock
// information, and its public id is the bare name. Once a drawing owns it, the precision shows up
// as 'Deci' and the id is prefixed with the drawing's identity and a dot.
TEST_F(LineKitModule, TheBaseAnswersWithoutAnOwnerAndWithoutStoredKeys)
{
    ASSERT_TRUE(Run("loose = probe_types.Probe()"));
    EXPECT_EQ(Eval("loose.GetStockInfo()"), "None");
    EXPECT_EQ(Eval("loose.ReadLocalParam('never-saved')"), "None");
    EXPECT_EQ(Eval("loose.GetParam('Line')"), "None");
    EXPECT_EQ(Eval("loose.ToPublicId('Line')"), "Line");
    EXPECT_EQ(Eval("LineKit.CreateEmtityImpl('没有')"), "None");

    const auto drawing = PlacedProbe();
    drawing->SetPrecision(3);
    EXPECT_EQ(Eval("probe.GetStockInfo()"), "{'Deci': 3}");
    EXPECT_EQ(Eval("probe.ToPublicId('Line')"), platform::WideToUtf8(drawing->GetIdentity()) + ".Line");
}

TEST_F(LineKitModule, AHitTestOnALineWithoutItsKindIsKindZero)
{
    PlacedProbe();
    // Beyond the second anchor: off the segment, on its extension.
    for (const char* at : { "gePoint(10, 65)", "gePoint(25, 110)", "gePoint(10, 90)" }) {
        const std::string args = "ct, gePoint(5, 50), gePoint(15, 80), " + std::string(at);
        // Compares the default with an explicit 0 and not with a fixed answer, so the test holds
        // whatever kind 0 accepts.
        EXPECT_EQ(Eval("probe.HitTestOnLine(" + args + ")"), Eval("probe.HitTestOnLine(" + args + ", 0)"))
            << at;
    }
    // Kind 2 also accepts the extension beyond the second anchor.
    EXPECT_EQ(Eval("probe.HitTestOnLine(ct, gePoint(5, 50), gePoint(15, 80), gePoint(25, 110), 2)"), "True");
    EXPECT_EQ(Eval("probe.HitTestOnPolygon(ct, [], gePoint(0, 0), 0)"), "False");
}

TEST_F(LineKitModule, TestInCppAnswersOneWithAndWithoutAnHLineType)
{
    EXPECT_EQ(Eval("LineKit.TestInCpp()"), "1");
    // The class is defined in "__main__" and builds the probe type, so the second call runs with
    // 'HLine' registered.
    ASSERT_TRUE(Run("class HLineFactory(LineKit.EntityImplFactoryI):\n"
                    "    def CreateObj(self):\n"
                    "        return probe_types.Probe()\n"
                    "LineKit.RegisterEntityImpl('HLine', HLineFactory())"));
    EXPECT_EQ(Eval("LineKit.TestInCpp()"), "1");
}

TEST_F(LineKitModule, AClassDefiningPyToJsonIsCalledOncePerRequestAndItsResultUsed)
{
    const auto drawing = PlacedProbe();
    ASSERT_TRUE(Run("def mine(self):\n"
                    "    self.Count('PyToJson')\n"
                    "    return {'mine': [1, 2]}\n"
                    "def take(self, value):\n"
                    "    self.Count('PyFromJson')\n"
                    "    probe_types.Probe.taken = value\n"
                    "    return True\n"
                    "probe_types.Probe.PyToJson = mine\n"
                    "probe_types.Probe.PyFromJson = take"));
    // Held to the end of the test because the calls below pass Python objects directly. Run and
    // Eval take the guard again inside it, so it has to nest.
    Veko::Python::GilGuard gil;
    // The handle takes over the reference that PyToJson returns and throws if it is null.
    const bp::object state { bp::handle<>(drawing->GetImpl()->PyToJson()) };
    EXPECT_EQ(Calls("PyToJson"), 1);
    EXPECT_EQ(Text(state), "{'mine': [1, 2]}");
    EXPECT_TRUE(drawing->GetImpl()->PyFromJson(state.ptr()));
    EXPECT_EQ(Calls("PyFromJson"), 1);
    EXPECT_EQ(Eval("probe_types.Probe.taken"), "{'mine': [1, 2]}");
    // Deleting the two attributes from the class uncovers the inherited methods again, for this
    // test's last check and for the tests that follow.
    ASSERT_TRUE(Run("del probe_types.Probe.PyToJson\ndel probe_types.Probe.PyFromJson"));
    // Without them, the base: the drawing's own record.
    EXPECT_EQ(Eval("probe.ToJson()['nTotalSteps']"), "2");
}

TEST_F(LineKitModule, ScriptKeysArePlainFileNamesInTheUsersFolder)
{
    PlacedProbe();
    // A value read back equals the one saved, nested containers and mixed element types included,
    // and the key itself is the file's name.
    ASSERT_TRUE(Run("probe.SaveLocalParam('levels', {'a': [1, 2.5, 'x']})"));
    EXPECT_EQ(Eval("probe.ReadLocalParam('levels')"), "{'a': [1, 2.5, 'x']}");
    EXPECT_TRUE(fs::exists(stage.userFolder / "LineKit" / "levels"));

    // Saving under a refused key raises nothing, and reading it gives None as for a key never
    // saved. From the folder LineKit, "../../escaped" would land beside the user folder, which is
    // where the check below looks; "a/b" would need a folder "a".
    for (const char* key : { "../../escaped", "..", "a/b", "/tmp/escaped", "" }) {
        ASSERT_TRUE(Run(std::string("probe.SaveLocalParam(r'") + key + "', 1)"));
        EXPECT_EQ(Eval(std::string("probe.ReadLocalParam(r'") + key + "')"), "None") << key;
    }
    EXPECT_FALSE(fs::exists(stage.userFolder.parent_path() / "escaped"));
    EXPECT_FALSE(fs::exists(stage.userFolder / "LineKit" / "a"));
}

TEST_F(LineKitModule, ADrawThatRaisesIsReportedWithItsLineAtEachPaint)
{
    const auto failing = PlacedProbe();
    ASSERT_TRUE(Run("def broken(self, ct, canvas):\n"
                    "    raise ValueError('no ink today')\n"
                    "probe_types.Probe.draw = broken"));

    testing::internal::CaptureStderr();
    failing->Draw(transform, canvas, 0);
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_NE(report.find("no ink today\n"), std::string::npos) << report;
    // The module was first imported from another test's folder.
    EXPECT_NE(report.find("Draw: /"), std::string::npos) << report;
    EXPECT_NE(report.find("/probe_types.py(line 13)\n"), std::string::npos) << report;
    EXPECT_NE(report.find("broken: <string>(line 2)"), std::string::npos) << report;
    // Reported, and the next paint tries again.
    testing::internal::CaptureStderr();
    failing->Draw(transform, canvas, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no ink today"), std::string::npos);
    // The script counts before it calls the hook, so a paint that raises is counted too.
    EXPECT_EQ(Calls("Draw"), 2);
}

TEST_F(LineKitModule, ADrawThatNeverReturnsIsStoppedAndNotDrawnAgain)
{
    const auto looping = PlacedProbe();
    ASSERT_TRUE(Run("def forever(self, ct, canvas):\n"
                    "    while True:\n"
                    "        pass\n"
                    "probe_types.Probe.draw = forever"));
    testing::internal::CaptureStderr();
    looping->Draw(transform, canvas, 0);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("TimeoutError"), std::string::npos) << report;
    // The line number is left open because the interruption can fall on either line of the loop.
    EXPECT_NE(report.find("forever: <string>(line "), std::string::npos) << report;

    canvas->calls.clear();
    looping->Draw(transform, canvas, 0);
    // Still 1 after the second paint: the stopped script was not entered again.
    EXPECT_EQ(Calls("Draw"), 1);
    // Its anchors' marks still come from the drawing; the script's own line does not.
    for (const CanvasCall& call : canvas->calls) EXPECT_NE(call.op, L"DrawLine");
    // Another drawing of the type is drawn.
    Run("probe_types.Probe.draw = None");
    const auto fresh = PlacedProbe();
    canvas->calls.clear();
    fresh->Draw(transform, canvas, 0);
    // The counter belongs to the class, so it adds the new drawing's paint to the one that was
    // stopped.
    EXPECT_EQ(Calls("Draw"), 2);
}

// What does not fit is refused with a Python error the script can catch; nothing crashes.
TEST_F(LineKitModule, ArgumentsThatDoNotFitRaiseInTheScript)
{
    PlacedProbe();
    struct Case {
        const char* statement;
        const char* error;
    } const cases[] = {
        { "probe.AddParam({'Id': 5, 'Caption': 'x', 'Pen': {}})", "TypeError" },
        { "probe.AddParam([1, 2])", "TypeError" },
        { "ct.GetHisData(-1)", "OverflowError" },
        { "LineKit.RegisterEntityImpl('五', 5)", "TypeError" },
        { "probe.GetAnchorPoint(ct, 'one')", "ArgumentError" },
        { "LineKit.CoordTransI().Bar2Cvs(gePoint(), gePoint())", "RuntimeError" },
        { "probe_types.Probe().LeftDblDown()", "RuntimeError" },
    };
    for (const Case& c : cases) {
        // The statement runs inside a try, so Run succeeds either way and the name of the
        // exception is left in `raised`. If nothing was raised it is empty and matches no expected
        // name.
        const std::string code = std::string("try:\n    ") + c.statement +
                                 "\n    raised = ''\nexcept Exception as e:\n    raised = type(e).__name__\n";
        ASSERT_TRUE(Run(code)) << c.statement;
        EXPECT_EQ(Eval("raised"), c.error) << c.statement;
    }
    EXPECT_FALSE(Make(L"五"));
    // An index past the data is answered with None, while the negative one above raises.
    EXPECT_EQ(Eval("ct.GetHisData(1000000000)"), "None");
}

TEST_F(LineKitModule, HugeAndDeepValuesPassWithoutACrash)
{
    const auto drawing = PlacedProbe();
    // Boost.Python picks the converter by the static type, so the canvas is passed as a pointer to
    // its interface.
    Bind("canvas", std::static_pointer_cast<CanvasI>(canvas));
    ASSERT_TRUE(Run("probe.DrawText(ct, canvas, 'x' * 1000000, gePoint(5, 50), 'Text', '')"));
    ASSERT_FALSE(canvas->calls.empty());
    // The canvas records the text behind "DrawText:", so the length shows that none of the million
    // characters was lost.
    EXPECT_EQ(canvas->calls.back().op.size(), std::wstring(L"DrawText:").size() + 1000000);

    ASSERT_TRUE(Run("deep = []\nfor _ in range(100000):\n    deep = [deep]\nprobe.FormJson(deep)"));
    ASSERT_TRUE(Run("probe.FormJson({'nTotalSteps': deep, 'anchorList': deep})"));
    // A list nested 100000 deep is no step count, so the 2 steps from before are kept.
    EXPECT_EQ(drawing->GetImpl()->GetTotalSteps(), 2u);
}

}  // namespace linekitmoduletest
