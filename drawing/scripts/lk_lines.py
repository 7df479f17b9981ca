# The straight lines: a segment, a ray (extended past its second point), an arrowed segment and
# a line extended both ways. Each is placed with two clicks and drawn with its "Line" pen.
import LineKit

# Line styles of the canvas and the hit-test kinds that match them.
PLAIN, EXTEND_END, EXTEND_BOTH, ARROW = 0, 2, 3, 0x200


class StraightLine(LineKit.EntImplBase):
    def __init__(self, style, kind):
        LineKit.EntImplBase.__init__(self, 2)
        self.style = style
        self.kind = kind

    def InitParameters(self):
        self.AddParam({"Id": "Line", "Caption": "线条", "Option": 0,
                       "Pen": {"Color": 0xE27100, "LineWidth": 1, "LineStyle": 0}})

    # The first anchor and the second, or the pointer while the second is being placed.
    def Ends(self, ct):
        if self.GetAnchorCounter() == 0:
            return None
        first = self.GetAnchorPoint(ct, 0)
        if self.GetAnchorCounter() > 1:
            return first, self.GetAnchorPoint(ct, 1)
        return first, self.GetCurrPoint()

    def Draw(self, ct, canvas, mode):
        ends = self.Ends(ct)
        if ends:
            self.DrawLine(ct, canvas, ends[0], ends[1], self.style, "Line")

    def HitTestOnEntity(self, ct, p):
        if self.GetAnchorCounter() < 2:
            return False
        return self.HitTestOnLine(ct, self.GetAnchorPoint(ct, 0), self.GetAnchorPoint(ct, 1), p, self.kind)


class StraightLineFactory(LineKit.EntityImplFactoryI):
    def __init__(self, style, kind):
        LineKit.EntityImplFactoryI.__init__(self)
        self.style = style
        self.kind = kind

    def CreateObj(self):
        return StraightLine(self.style, self.kind)


def init():
    for name, style, kind in (("线段", PLAIN, 0), ("射线", EXTEND_END, 2), ("箭头线段", ARROW, 0),
                              ("直线", EXTEND_BOTH, 3)):
        LineKit.RegisterEntityImpl(name, StraightLineFactory(style, kind))
    return 1
