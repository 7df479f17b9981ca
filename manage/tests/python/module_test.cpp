// The module "StrategyManage" as scripts see it: its records, conversions, the base class
// without an instance, its functions, and script classes the platform drives.
#include "PythonStrategyKit.h"

namespace strategytest {

namespace {

// Googletest builds a fresh fixture for each test, so each one gets its own manager and newly
// written scripts. The manager is declared after the installation, and so its pointer is released
// first.
class StrategyModule : public testing::Test {
protected:
    StrategyModule()
    {
        installation.WriteCatalogue({ ScriptItem(L"OnlyOnMsg", 1), ScriptItem(L"OddFactory", 2) });
        // CreateObj keeps the new object in two places. self.last serves a factory that a script
        // made itself, while the module's latest reaches the object made for the manager, whose
        // factory the tests hold no name for. Without the global statement the assignment would
        // set a local name and latest would stay None.
        installation.WriteScript("OnlyOnMsg", R"(import StrategyManage

class OnlyOnMsg(StrategyManage.StrategyBase):
    def OnMsg(self, msg):
        return 0

latest = None

class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        global latest
        self.last = latest = OnlyOnMsg()
        return self.last

def init():
    StrategyManage.RegisterStrategy('OnlyOnMsg', Factory())
    return 1
)");
        // Registration and init both succeed here, so the failure comes no earlier than CreateObj,
        // which answers the integer 3.
        installation.WriteScript("OddFactory", R"(import StrategyManage

class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return 3

def init():
    StrategyManage.RegisterStrategy('OddFactory', Factory())
    return 1
)");
        manager = installation.Start();
    }

    // Runs the statements; the name of the error they raise, empty when none.
    std::string Run(const char* code) { return RunPython(code); }

    ScriptInstallation installation { "module" };
    std::shared_ptr<StrategyManager> manager;
};

TEST_F(StrategyModule, ConvertsValuesBothWays)
{
    // A float with a whole value that fits comes back as int, while 2**40 is beyond 32 bits and
    // stays a float. A tuple inside a list becomes None, bytes become str, and an entry whose key
    // is no string is dropped: six entries go in and five come out.
    EXPECT_EQ(Run(R"(import StrategyManage as S
r = S.TestVekoVar({'whole': 3.0, 'big': float(2**40), 'flag': [True], 'tuple': [(1, 2)], 'bytes': [b'a'], 5: 'lost'})
assert type(r['whole']) is int and r['whole'] == 3, r
assert type(r['big']) is float, r
assert r['flag'][0] is True, r
assert r['tuple'] == [None], r
assert r['bytes'] == ['a'], r
assert 5 not in r and len(r) == 5, r
assert S.TestVekoVar2(None) is None
)"), "");
    // An int of 2**40 raises, unlike the float of the same size above, which passes through as a
    // float.
    EXPECT_EQ(Run("import StrategyManage as S\nS.TestVekoVar([2**40])\n"), "OverflowError");
    EXPECT_EQ(Run("import StrategyManage as S\nS.TestVekoVar2([1])\n"), "ArgumentError");
    // A bare number is refused as the argument, although numbers inside a dict or list convert.
    EXPECT_EQ(Run("import StrategyManage as S\nS.TestVekoVar(5)\n"), "ArgumentError");
}

TEST_F(StrategyModule, RecordsKeepTheirFields)
{
    // stgyName reads through to stgyItem.sName. The assignment to i.stgyItem.sName shows in it
    // because stgyItem hands out the record inside i; a copy would swallow the write. TestStgInfo
    // then shows that the name survives a trip through C++.
    EXPECT_EQ(Run(R"(import StrategyManage as S
m = S.TMsgParam()
assert m.type == 0 and m.data is None and m.option is None
m.data = {'a': [1, {'b': 'c'}]}
assert m.data == {'a': [1, {'b': 'c'}]}
i = S.StrategyInfo()
assert i.sStgyId == '' and i.stgyName == '' and i.vStgyProptery is None
i.stgyItem.sName = 'X'
assert i.stgyName == 'X'
item = S.StrategyItem()
assert (item.nType, item.sGroup, item.sName, item.nFileType, item.sFileName, item.vDesc) == (0, '', '', 0, '', None)
item.vDesc = {'Text': 'abc'}
item.sName = b'bytes name'
assert item.vDesc == {'Text': 'abc'} and item.sName == 'bytes name'
assert S.TestStgInfo(i).stgyName == 'X'
)"), "");
    EXPECT_EQ(Run("import StrategyManage as S\nS.TMsgParam().data = 5\n"), "ArgumentError");
    // sStgyId can be read from a script but not assigned.
    EXPECT_EQ(Run("import StrategyManage as S\nS.StrategyInfo().sStgyId = 'x'\n"), "AttributeError");
}

TEST_F(StrategyModule, TheBaseWithoutAnInstanceAnswersEmptyValues)
{
    // Without an instance the getters answer defaults and the writers do nothing. dataKey still
    // has its full shape, with -1 and empty texts, so a script can index ['Stock']['VKCode']
    // without testing for None first.
    EXPECT_EQ(Run(R"(import StrategyManage as S
b = S.StrategyBase()
assert b.stgyId == ''
assert b.stgyInfo.sStgyId == '' and b.stgyInfo.stgyName == ''
assert b.canvas is None and b.GetCanvas() is None
assert b.dataKey == {'Stock': {'MarketID': -1, 'VKCode': '', 'Market': -1, 'Serial': -1}, 'DataType': ''}, b.dataKey
assert b.dataKeyList == []
b.AddParam({'Id': 'a'})
assert b.GetParam('a') is None
b.ModifyParam({'Id': 'a'})
b.WriteRunningInfo({'Title': 't'})
assert b.GetStrategyInst() is None
assert (b.OnInitialize({}), b.OnStart({}), b.OnStop({}), b.OnDestroy({})) == (0, 0, 0, 0)
)"), "");
    // OnMsg has no default answer, unlike the four hooks above that return 0, so a script class
    // has to define it.
    EXPECT_EQ(Run("import StrategyManage as S\nS.StrategyBase().OnMsg(S.TMsgParam())\n"), "RuntimeError");
    EXPECT_EQ(Run("import StrategyManage as S\nS.StrategyFactoryI().CreateObj({})\n"), "TypeError");
}

TEST_F(StrategyModule, FunctionsReportWhatTheyCannotUse)
{
    testing::internal::CaptureStderr();
    // RegisterStrategy answers None and raises nothing for arguments it cannot use. That the name
    // was not registered shows in CreateStrategyObject below, which gives no object for it.
    EXPECT_EQ(Run(R"(import StrategyManage as S
assert S.RegisterStrategy(5) is None
assert S.RegisterStrategy('NotAFactory', 5) is None
S.LOG('line', 3)
S.LOG('line')
S.AddStrategy('x', S.StrategyInfo(), True)
S.TestInCpp(S.TMsgParam())
)"), "");
    const std::string written = testing::internal::GetCapturedStderr();
    // Both LOG calls write the same line, so the second argument, 3, leaves no trace in the text.
    // The search is for a part of the output, which leaves room for other messages around it.
    EXPECT_NE(written.find("line\nline\nnull\n"), std::string::npos) << written;
    EXPECT_FALSE(manager->CreateStrategyObject(L"NotAFactory", Json::Value()));
}

TEST_F(StrategyModule, AStrategyWithOnlyOnMsgRunsThroughItsStates)
{
    const auto instance = manager->FindInstance(manager->CreateInstance(L"OnlyOnMsg", Json::Value()));
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->GetStrategy());
    // The script class defines neither OnStart nor OnStop, so these zeros come from the base
    // class.
    EXPECT_EQ(instance->Start(Json::Value()), 0);
    EXPECT_EQ(instance->HandleMessage(MessageFor(instance->Id())), 0);
    EXPECT_EQ(instance->Stop(Json::Value()), 0);

    // The factory's Create from Python gives the very object its CreateObj made.
    EXPECT_EQ(Run(R"(import OnlyOnMsg
f = OnlyOnMsg.Factory()
made = f.Create({})
assert made is f.last, (made, f.last)
)"), "");
}

TEST_F(StrategyModule, AFactoryThatMakesNoStrategyLeavesTheInstanceWithout)
{
    testing::internal::CaptureStderr();
    const auto instance = manager->FindInstance(manager->CreateInstance(L"OddFactory", Json::Value()));
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(instance);
    // CreateInstance still yields an instance that can be found by its id. It just holds no
    // strategy, which is why Start answers -1 below.
    EXPECT_FALSE(instance->GetStrategy());
    EXPECT_NE(written.find("the result is no StrategyI"), std::string::npos) << written;
    EXPECT_EQ(instance->Start(Json::Value()), -1);
}

TEST_F(StrategyModule, AScriptSeesItsInstance)
{
    const auto instance = manager->FindInstance(manager->CreateInstance(L"OnlyOnMsg", Json::Value()));
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(2000, L"rb2705", 3, 11);
    key.DataType = L"KLine_Day";
    instance->AddDataKey(key);
    instance->GetStgyParamSet()->AddParam(Parse(LR"({"Id": "阈值", "Value": 2})"));
    // The script object the instance holds, the factory's latest.
    EXPECT_EQ(Run(R"(import OnlyOnMsg
o = OnlyOnMsg.latest
assert o.stgyId, 'no instance'
assert o.dataKey['Stock']['VKCode'] == 'rb2705' and o.dataKey['DataType'] == 'KLine_Day', o.dataKey
assert len(o.dataKeyList) == 1
assert o.GetParam('阈值') == {'Id': '阈值', 'Value': 2}
o.ModifyParam({'Id': '阈值', 'Value': 3})
o.AddParam({'Id': 'new'})
assert o.stgyInfo.stgyName == 'OnlyOnMsg'
inst = o.GetStrategyInst()
assert inst.GetDataKeyCounter() == 1 and inst.GetDataKey(0)['Stock']['VKCode'] == 'rb2705'
assert inst.GetStgyParamSet().Size() == 2
inst.WriteRunningInfo({'Title': 'seen'})
)"), "");
    // Reading the value from C++ shows that the script's ModifyParam reached the instance's own
    // set and not a copy: 2 went in, 3 comes out.
    EXPECT_EQ(instance->GetStgyParamSet()->GetParam(L"阈值")[L"Value"].asInt(), 3);
    EXPECT_EQ(instance->GetRunningInfo()[L"Title"].asString(), L"seen");
}

}  // namespace

}  // namespace strategytest
