# The level lines, each placed with one click: a horizontal line through a price, labelled with
# that price in the colour of its line, and a vertical line through a bar.
import LineKit


def LinePen():
    return {"Id": "Line", "Caption": "线条", "Option": 0,
            "Pen": {"Color": 0xE27100, "LineWidth": 1, "LineStyle": 0}}


class LevelLine(LineKit.EntImplBase):
    def __init__(self):
        LineKit.EntImplBase.__init__(self, 1)

    def Where(self, ct):
        if self.GetAnchorCounter() > 0:
            return self.GetAnchorPoint(ct, 0)
        return self.GetCurrPoint()


class HorizontalLine(LevelLine):
    def InitParameters(self):
        self.AddParam(LinePen())
        self.AddParam({"Id": "Text", "Caption": "文字", "Option": 0,
                       "Font": {"Color": 0xE27100, "Name": "宋体", "Size": 9, "Style": 0}})

    def Draw(self, ct, canvas, mode):
        p = self.Where(ct)
        self.DrawHeroLine(ct, canvas, p, "Line")
        info = self.GetStockInfo()
        decimals = info["Deci"] if info else 2
        self.DrawText(ct, canvas, "%.*f" % (decimals, p.y), p, "Text", "")

    def HitTestOnEntity(self, ct, p):
        return self.GetAnchorCounter() > 0 and self.HitTestOnHLine(ct, self.GetAnchorPoint(ct, 0), p)


class VerticalLine(LevelLine):
    def InitParameters(self):
        self.AddParam(LinePen())

    def Draw(self, ct, canvas, mode):
        self.DrawVertLine(ct, canvas, self.Where(ct), "Line")

    def HitTestOnEntity(self, ct, p):
        return self.GetAnchorCounter() > 0 and self.HitTestOnVLine(ct, self.GetAnchorPoint(ct, 0), p)


class Factory(LineKit.EntityImplFactoryI):
    def __init__(self, kind):
        LineKit.EntityImplFactoryI.__init__(self)
        self.kind = kind

    def CreateObj(self):
        return self.kind()


def init():
    LineKit.RegisterEntityImpl("水平线", Factory(HorizontalLine))
    LineKit.RegisterEntityImpl("垂直线", Factory(VerticalLine))
    return 1
