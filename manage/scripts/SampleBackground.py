# 示例后台策略: a background strategy with three parameters (周期, 阈值 and the text 备注) whose
# running information lists the varieties it watches and counts the quotes it was handed.
import StrategyManage


def code_of(key):
    stock = key.get('Stock', {}) if isinstance(key, dict) else {}
    code = stock.get('VKCode', '') if isinstance(stock, dict) else ''
    return code or '(未知品种)'


class SampleBackground(StrategyManage.StrategyBase):
    def __init__(self):
        StrategyManage.StrategyBase.__init__(self)
        self.quotes = 0

    def OnInitialize(self, param):
        self.AddParam({'Id': '1', 'Caption': '周期', 'Value': 20})
        self.AddParam({'Id': '2', 'Caption': '阈值', 'Value': 1.5})
        self.AddParam({'Id': '3', 'Caption': '备注', 'String': '示例'})
        return 0

    def report(self):
        varieties = [code_of(key) for key in self.dataKeyList]
        self.WriteRunningInfo({
            'Title': '示例后台策略',
            'Data': {
                '品种': varieties,
                '周期': (self.GetParam('1') or {}).get('Value', 0),
                '阈值': (self.GetParam('2') or {}).get('Value', 0),
                '行情次数': self.quotes,
            },
        })

    def OnStart(self, param):
        self.quotes = 0
        self.report()
        return 0

    def OnStop(self, param):
        return 0

    def OnMsg(self, msg):
        self.quotes += 1
        self.report()
        return 0


class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return SampleBackground()


def init():
    StrategyManage.RegisterStrategy('示例后台策略', Factory())
    return True
