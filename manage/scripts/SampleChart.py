# 示例图表策略: a chart strategy. Scripts are given no bar data, so it draws what its two
# parameters describe: a sine curve of period 周期 and amplitude 振幅 over the first 3000
# positions of its chart (more than a day chart's history holds, so that the bars on screen,
# the latest, have it too), and at each crest a label saying so.
import math

import StrategyManage

POSITIONS = 3000


class SampleChart(StrategyManage.StrategyBase):
    def OnInitialize(self, param):
        self.AddParam({'Id': '1', 'Caption': '周期', 'Value': 40})
        self.AddParam({'Id': '2', 'Caption': '振幅', 'Value': 100})
        return 0

    def number(self, key, fallback):
        value = (self.GetParam(key) or {}).get('Value', fallback)
        return value if isinstance(value, (int, float)) and value == value else fallback

    def draw(self):
        canvas = self.canvas
        if canvas is None:
            return
        period = max(4, self.number('1', 40))
        amplitude = self.number('2', 100)
        values = [{'Type': 4, 'Value': amplitude * math.sin(2 * math.pi * i / period)} for i in range(POSITIONS)]
        canvas.DrawLine('示例曲线', values, 0, 2, 0x00C8FF, 2)
        label = '正弦 周期%g 振幅%g' % (period, amplitude)
        crest = period / 4
        while crest < POSITIONS:
            at = int(round(crest))
            if at < POSITIONS:
                canvas.DrawText('示例标注', {'XIndex': at, 'YValue': values[at]['Value'], 'YOffset': -14, 'Text': label},
                                0, 0, 0, 0)
            crest += period
        self.WriteRunningInfo({'Title': '示例图表策略', 'Data': {'曲线': '正弦', '周期': period, '振幅': amplitude}})

    def OnStart(self, param):
        self.draw()
        return 0

    def OnStop(self, param):
        return 0

    def OnMsg(self, msg):
        return 0


class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return SampleChart()


def init():
    StrategyManage.RegisterStrategy('示例图表策略', Factory())
    return True
