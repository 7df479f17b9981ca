# A text label placed with one click; its words are the "Text" item's "Content".
import LineKit


class Label(LineKit.EntImplBase):
    def __init__(self):
        LineKit.EntImplBase.__init__(self, 1)

    def InitParameters(self):
        self.AddParam({"Id": "Text", "Caption": "文字", "Option": 0, "Content": "标注",
                       "Font": {"Color": 0xE27100, "Name": "宋体", "Size": 10, "Style": 0}})

    def Where(self, ct):
        if self.GetAnchorCounter() > 0:
            return self.GetAnchorPoint(ct, 0)
        return self.GetCurrPoint()

    def Words(self):
        item = self.GetParam("Text")
        return item.get("Content", "标注") if isinstance(item, dict) else "标注"

    def Draw(self, ct, canvas, mode):
        self.DrawText(ct, canvas, self.Words(), self.Where(ct), "Text", "")

    def HitTestOnEntity(self, ct, p):
        if self.GetAnchorCounter() == 0:
            return False
        at = self.GetAnchorPoint(ct, 0)
        return self.HitTestOnLabel(ct, at, at, self.Words(), "Text", 0, p)


class Factory(LineKit.EntityImplFactoryI):
    def CreateObj(self):
        return Label()


def init():
    LineKit.RegisterEntityImpl("标注", Factory())
    return 1
