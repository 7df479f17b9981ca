# The rectangle between two corners, placed with two clicks: filled with its "Fill" brush and
# outlined with its "Line" pen.
import LineKit


class Rectangle(LineKit.EntImplBase):
    def __init__(self):
        LineKit.EntImplBase.__init__(self, 2)

    def InitParameters(self):
        self.AddParam({"Id": "Line", "Caption": "边框", "Option": 0,
                       "Pen": {"Color": 0xE27100, "LineWidth": 1, "LineStyle": 0}})
        self.AddParam({"Id": "Fill", "Caption": "填充", "Option": 0, "Brush": {"Color": 0x30E27100}})

    def Corners(self, ct):
        if self.GetAnchorCounter() == 0:
            return []
        a = self.GetAnchorPoint(ct, 0)
        b = self.GetAnchorPoint(ct, 1) if self.GetAnchorCounter() > 1 else self.GetCurrPoint()
        return [a, LineKit.gePoint(b.x, a.y), b, LineKit.gePoint(a.x, b.y)]

    def Draw(self, ct, canvas, mode):
        corners = self.Corners(ct)
        if not corners:
            return
        self.FillPolygon(ct, canvas, corners, "Fill")
        for i in range(4):
            self.DrawLine(ct, canvas, corners[i], corners[(i + 1) % 4], 0, "Line")

    def HitTestOnEntity(self, ct, p):
        return self.GetAnchorCounter() > 1 and self.HitTestOnPolygon(ct, self.Corners(ct), p, 0)


class Factory(LineKit.EntityImplFactoryI):
    def CreateObj(self):
        return Rectangle()


def init():
    LineKit.RegisterEntityImpl("矩形", Factory())
    return 1
