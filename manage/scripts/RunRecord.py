# 运行记录: the built-in strategy of the terminal, started with the strategy manager. Its running
# information holds the time of its last start and how many times it started in this run.
import time

import StrategyManage

starts = 0


class RunRecord(StrategyManage.StrategyBase):
    def OnInitialize(self, param):
        return 0

    def OnStart(self, param):
        global starts
        starts += 1
        self.WriteRunningInfo({
            'Title': '运行记录',
            'Data': {'启动时间': time.strftime('%Y-%m-%d %H:%M:%S'), '启动次数': starts},
        })
        return 0

    def OnStop(self, param):
        return 0

    def OnMsg(self, msg):
        return 0


class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return RunRecord()


def init():
    StrategyManage.RegisterStrategy('运行记录', Factory())
    return True
