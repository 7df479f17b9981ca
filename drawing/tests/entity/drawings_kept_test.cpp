// Drawings kept: the general entity and its record, identities, the drawing lists (load, draw,
// hit, hide), the manager's changes written through to the store at once, the page records,
// drawings made from data, a script that raises while drawing, and a store opened again after
// the manager's stop.
#include <boost/python.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/entity/EntlImplAngleLine.h"
#include "drawing/store/LineKitDbMgr.h"
#include "sdk/json/reader.h"
#include "vekopython/Gil.h"

namespace {

using namespace entitytest;

// The view carries the same key, so drawings made through the manager for that view are stored
// under it and StoredRecords finds them there.
const std::wstring kKey = L"2000,rb2705,KLine_Day,KLine";

// Draws by running a script function that raises.
class RaisingImpl : public EntityImplBase {
public:
    RaisingImpl() : EntityImplBase(1) {}
    void Draw(const Transform&, const std::shared_ptr<CanvasI>&, int) override
    {
        // Held before the first Python call and until the function is left, by return or by throw.
        Veko::Python::GilGuard gil;
        // The raise is on the script's second line, inside f, and the test of the reported trace
        // expects exactly that function and line.
        PyObject* code = Py_CompileString("def f():\n    raise ValueError('broken drawing')\nf()\n", "drawing_script.py",
                                          Py_file_input);
        PyObject* globals = PyDict_New();
        // The new globals start empty and the script looks up ValueError among the builtins. The
        // dictionary takes its own reference, and the one returned here is borrowed, so nothing is
        // released for it.
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        // A script that does not compile also ends with no result and a Python error set, and
        // takes the same way out as one that raises.
        PyObject* result = code ? PyEval_EvalCode(code, globals, globals) : nullptr;
        Py_XDECREF(code);
        Py_DECREF(globals);
        // The C++ exception carries no text. The Python error itself stays set, and the catcher
        // has to fetch and clear it. The references are released before the throw, so none leak.
        if (!result) throw boost::python::error_already_set();
        Py_DECREF(result);
    }
};

// Counts its draws.
class CountingImpl : public Segments {
public:
    // One counter for all instances, so a test sets it to 0 just before the draw it wants to
    // count.
    static inline int draws = 0;
    void Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int mode) override
    {
        ++draws;
        Segments::Draw(transform, canvas, mode);
    }
};

// Registered with the manager under a type name. Each Create gives a new object, so drawings of
// one type share no anchors.
template <class T>
class Factory : public EntityImplFactoryI {
public:
    std::shared_ptr<EntityImplI> Create() override { return std::make_shared<T>(); }
};

class DrawingsKept : public EntityTest {
protected:
    DrawingsKept()
    {
        // The counter is static and outlives a test. Starting it at 0 makes the first drawing of
        // each test end in _1, which several tests rely on.
        LineKitDbMgr::NextId() = 0;
        view->transform = transform;
        view->chartKey = kKey;
    }

    // A stopped and started manager, as after a restart of the program.
    void Restart()
    {
        // Releasing the manager also closes its store, and OnInit of the next one reads the lists
        // back. The old pointer belongs to the released instance, so it is fetched again.
        LineKitMgr::ReleaseInstance();
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
    }
    // The stored rows, read from outside.
    std::vector<Json::Value> StoredRecords(const std::wstring& key)
    {
        // A store object of its own reads the rows, so a test sees what was really written and not
        // the lists the manager holds in memory.
        LineKitDbMgr reader;
        reader.OnInit();
        Json::Value records;
        reader.LoadEntities(key, records);
        reader.Close();
        std::vector<Json::Value> out;
        for (Json::ArrayIndex i = 0; i < records.size(); ++i) out.push_back(records[i]);
        return out;
    }
    // Makes a finished drawing as two clicks would. Each call uses up an identity, and the drawing
    // is in no list and not stored until a test adds it.
    std::shared_ptr<EntGeneral> Line(const gePoint& from, const gePoint& to)
    {
        auto drawing = std::make_shared<EntGeneral>(L"角度线");
        const auto impl = drawing->GetImpl();
        for (const gePoint& click : { from, to }) {
            impl->OnSetCurrPoint(transform, click);
            impl->OnAcceptPoint(transform, click);
            impl->IncreaseStep();
        }
        return drawing;
    }

    // Not given to the manager here: the test of drawings made from data needs the state without a
    // view first, and sets this one itself.
    Handle<drawingtest::RecordingChartView> view { new drawingtest::RecordingChartView };
};

TEST_F(DrawingsKept, NewIdentitiesSkipEveryLoadedDrawing)
{
    EntGeneral first(L"角度线");
    EXPECT_EQ(first.GetIdentity(), L"角度线_1");
    EXPECT_EQ(first.GetName(), L"角度线_1");
    EXPECT_EQ(LineKitDbMgr::NextId(), 1);
    EXPECT_TRUE(dynamic_cast<EntlImplAngleLine*>(first.GetImpl().get()));

    // `first` is in no list of the manager, so with the counter back at 0 its identity counts as
    // free and the drawing added below takes _1 again.
    LineKitDbMgr::NextId() = 0;
    manager->AddEntity(L"other key", std::make_shared<EntGeneral>(L"角度线"));
    LineKitDbMgr::NextId() = 0;
    // The counter offers 1, but 角度线_1 is loaded under another chart's key, so it moves on to 2.
    // Identities are unique over all charts, not just within one.
    EntGeneral second(L"角度线");
    EXPECT_EQ(second.GetIdentity(), L"角度线_2");
    EXPECT_EQ(LineKitDbMgr::NextId(), 2);
}

TEST_F(DrawingsKept, RecordsClearTheSelectionAndReadEveryMemberOfItsKind)
{
    const auto drawing = Line({ 10, 50 }, { 20, 150 });
    struct Case {
        // The state is a set of bits: 1 is selected, 0x100 locked, 0x200 hidden. Writing drops
        // only the selected bit, so 257 becomes 256, and a bit without a name such as 0x1000 is
        // kept.
        int state;
        unsigned stored;
    };
    const Case cases[] = { { EntitySelected | EntityLocked, 256 }, { EntityHidden, 512 },
                           { EntityLocked | EntityHidden, 768 }, { EntitySelected, 0 }, { 0x1000 | 1, 0x1000 } };
    for (const Case& c : cases) {
        drawing->SetState(c.state);
        EXPECT_EQ(drawing->ToJson()[L"State"].asUInt(), c.stored) << c.state;
    }
    const Json::Value record = drawing->ToJson();
    EXPECT_EQ(record[L"Type"].asString(), L"角度线");
    EXPECT_TRUE(record[L"EntImpl"].isObject());

    EntGeneral back;
    back.SetIdentity(L"角度线_1");
    back.SetType(L"角度线");
    Json::Value selected = record;
    // Selected plus locked. Writing drops the selection but reading does not: a record that
    // carries the bit gives a selected drawing.
    selected[L"State"] = 257;
    back.FromJson(selected);
    EXPECT_TRUE(back.HasState(EntitySelected));
    EXPECT_TRUE(back.HasState(EntityLocked));
    // An angle line stores only its start. Asking for index 3 gives an empty point with price 0
    // instead of failing.
    EXPECT_EQ(back.GetAnchorCount(), 1u);
    EXPECT_EQ(back.GetAnchorAt(0).DateTime, VirDate(2024, 1, 11));
    EXPECT_EQ(back.GetAnchorAt(3).Price, 0);

    // Members of another kind are left as they were.
    Json::Value odd = record;
    // From here each member gets a value of the wrong kind: text for a number, a number for text,
    // arrays for text and for an object. Reading still answers true and skips each one by itself.
    odd[L"State"] = L"256";
    odd[L"Identity"] = 12;
    odd[L"Name"] = Json::Value(Json::arrayValue);
    odd[L"EntImpl"] = Json::Value(Json::arrayValue);
    EntGeneral kept;
    kept.SetIdentity(L"x");
    kept.SetType(L"角度线");
    EXPECT_TRUE(kept.FromJson(odd));
    EXPECT_EQ(kept.GetIdentity(), L"x");
    EXPECT_EQ(kept.GetName(), L"x");
    EXPECT_EQ(kept.GetState(), 0);
    EXPECT_EQ(kept.GetAnchorCount(), 0u);

    // A type without a factory: no implementation, nothing drawn or hit, no "EntImpl".
    EntGeneral unknown;
    unknown.SetType(L"未知线");
    int anchor = -1;
    EXPECT_FALSE(unknown.GetImpl());
    EXPECT_FALSE(unknown.ToJson().isMember(L"EntImpl"));
    // A hit test answers 0 for nothing, 1 for a handle and 2 for the body. `anchor` tells which
    // handle when the answer is 1.
    EXPECT_EQ(unknown.HitTest(transform, { 10, 50 }, anchor), 0);
    unknown.Draw(transform, canvas, 0);
    unknown.Move(transform, 1, 1);
    EXPECT_TRUE(canvas->calls.empty());
}

TEST_F(DrawingsKept, ClonesTakeANewIdentityAndEverythingElseButTheChart)
{
    const auto drawing = Line({ 10, 50 }, { 20, 150 });
    drawing->SetState(EntityLocked);
    drawing->SetOwnerChart(kKey);
    drawing->ApplyPenStyle(0x0000FF, 3, 1);
    const auto copy = std::dynamic_pointer_cast<EntGeneral>(drawing->Clone());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetIdentity(), drawing->GetIdentity());
    EXPECT_EQ(copy->GetName(), copy->GetIdentity());
    EXPECT_EQ(copy->GetState(), EntityLocked);
    // The clone belongs to no chart until it is added to a list, which is what sets the owner
    // chart.
    EXPECT_TRUE(copy->GetOwnerChart().empty());
    // Only the implementation's part is compared, since Identity and Name differ by design. It
    // includes the pen set above, so the style is copied too.
    Json::Value a = drawing->ToJson()[L"EntImpl"], b = copy->ToJson()[L"EntImpl"];
    EXPECT_EQ(a.toStyledString(), b.toStyledString());
    int anchor = -1;
    // The far end is found as handle 1, so the clone has the angle and the length and not only the
    // start.
    EXPECT_EQ(copy->HitTest(transform, { 20, 150 }, anchor), 1);
    EXPECT_EQ(anchor, 1);
}

TEST_F(DrawingsKept, ListsLoadTypedElementsAndDrawAndHitOnlyVisibleOnes)
{
    manager->RegisterEntityImpl(L"计数线", std::make_shared<Factory<CountingImpl>>());
    Json::Value records(Json::arrayValue);
    // Builds a stored element with two anchors at price 50, on bars 10 and 20. Without a name the
    // member is left out altogether, to reach the fallback to the identity.
    const auto element = [&](const wchar_t* identity, const wchar_t* name) {
        Json::Value record(Json::objectValue);
        record[L"Type"] = L"计数线";
        record[L"Identity"] = identity;
        if (name) record[L"Name"] = name;
        record[L"EntImpl"][L"anchorList"].append(Json::Value(Json::objectValue));
        record[L"EntImpl"][L"anchorList"][0u][L"DateTime"] = VirDate(2024, 1, 11).ToJson();
        record[L"EntImpl"][L"anchorList"][0u][L"Y"] = 50;
        // The second anchor starts as a copy of the first and then gets its own date, so both keep
        // the same price and the segment is level.
        record[L"EntImpl"][L"anchorList"].append(record[L"EntImpl"][L"anchorList"][0u]);
        record[L"EntImpl"][L"anchorList"][1u][L"DateTime"] = VirDate(2024, 1, 21).ToJson();
        return record;
    };
    records.append(element(L"12", L"A"));
    Json::Value untyped = element(L"skipped", nullptr);
    untyped.removeMember(L"Type");
    records.append(untyped);
    records.append(element(L"13", nullptr));
    // An element that is no object is passed over like the untyped one: of four elements, two are
    // loaded.
    records.append(7);

    ChartDataList list;
    EXPECT_TRUE(list.LoadFromJson(records, kKey));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.Find(L"12")->GetName(), L"A");
    EXPECT_EQ(list.Find(L"13")->GetName(), L"13");
    EXPECT_EQ(list.Find(L"13")->GetOwnerChart(), kKey);
    EXPECT_FALSE(list.Find(L"skipped"));

    // Both lie on the same segment: the identity that sorts first is hit.
    std::shared_ptr<EntityI> hit;
    int anchor = -1;
    // Bar 15 is 50 pixels from either anchor, well out of reach of a handle, so the answer is 2
    // for the body.
    EXPECT_EQ(list.HitTestAll(transform, { 15, 50 }, hit, anchor), 2);
    EXPECT_EQ(hit->GetIdentity(), L"12");

    std::dynamic_pointer_cast<EntityBase>(list.Find(L"12"))->SetState(EntityHidden);
    // With the first drawing hidden, the same point falls through to the next one in order.
    EXPECT_EQ(list.HitTestAll(transform, { 15, 50 }, hit, anchor), 2);
    EXPECT_EQ(hit->GetIdentity(), L"13");
    CountingImpl::draws = 0;
    EXPECT_TRUE(list.DrawAll(transform, canvas));
    EXPECT_EQ(CountingImpl::draws, 1);
    EXPECT_EQ(list.GetAt(0)->GetIdentity(), L"12") << "listed though hidden";
    EXPECT_FALSE(list.GetAt(2));

    list.SetAllHidden(true);
    EXPECT_EQ(list.HitTestAll(transform, { 15, 50 }, hit, anchor), 0);
    list.SetAllHidden(false);
    // On bar 10 both a handle and the body are in reach, and the handle wins with answer 1.
    EXPECT_EQ(list.HitTestAll(transform, { 10, 50 }, hit, anchor), 1);
    EXPECT_EQ(anchor, 0);

    // Loading replaces what the list held. A value that is no array counts as an empty one: the
    // answer is true and the old drawings are gone.
    EXPECT_TRUE(list.LoadFromJson(Json::Value(5), kKey));
    EXPECT_EQ(list.GetCount(), 0u);
    // Drawing an empty list answers false, where the list with drawings above answered true.
    EXPECT_FALSE(list.DrawAll(transform, canvas));
}

TEST_F(DrawingsKept, AScriptRaisingWhileDrawingIsReportedAndTheRestAreDrawn)
{
    manager->RegisterEntityImpl(L"坏线", std::make_shared<Factory<RaisingImpl>>());
    manager->RegisterEntityImpl(L"计数线", std::make_shared<Factory<CountingImpl>>());
    ChartDataList list;
    auto broken = std::make_shared<EntGeneral>(L"坏线");
    auto counted = std::make_shared<EntGeneral>(L"计数线");
    // Lists draw in the order of identities. The raising drawing has to come first, or the count
    // below would not show that drawing went on after it.
    ASSERT_LT(broken->GetIdentity(), counted->GetIdentity());
    list.Add(broken);
    list.Add(counted);
    CountingImpl::draws = 0;
    testing::internal::CaptureStderr();
    list.DrawAll(transform, canvas);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountingImpl::draws, 1);
    EXPECT_NE(text.find("broken drawing\n"), std::string::npos) << text;
    // The report names the function, the script and the line of the raise, taken from the Python
    // traceback.
    EXPECT_NE(text.find("f: drawing_script.py(line 2)"), std::string::npos) << text;
    // Asking Python for its error state needs the interpreter lock, just as running a script does.
    Veko::Python::GilGuard gil;
    EXPECT_FALSE(PyErr_Occurred()) << "the error is cleared";
}

TEST_F(DrawingsKept, AStartMakesOneListPerStoredKey)
{
    {
        // The rows are written by a separate store, closed before the restart, so the manager can
        // know them only from the file.
        LineKitDbMgr store;
        ASSERT_TRUE(store.OnInit());
        const auto a = Line({ 10, 50 }, { 20, 150 });
        const auto b = Line({ 5, 50 }, { 6, 150 });
        store.SaveEntity(L"key1", a->GetIdentity(), a->ToJson());
        store.SaveEntity(L"key1", b->GetIdentity(), b->ToJson());
        // Reuses the first drawing's geometry under another identity. The record's own Identity is
        // changed along with the row's, since the loaded drawing takes its identity from the
        // record.
        Json::Value nine = a->ToJson();
        nine[L"Identity"] = L"角度线_9";
        store.SaveEntity(L"key2", L"角度线_9", nine);
        Json::Value page(Json::objectValue);
        page[L"Precision"] = 3;
        page[L"Code"] = L"rb2705";
        store.SavePageParam(L"key2", page);
        // key3 gets a page row but no drawing, and so must not become a list at the start.
        store.SavePageParam(L"key3", page);
        store.Close();
    }
    Restart();
    ASSERT_TRUE(manager->GetChartDataListAt(1));
    EXPECT_FALSE(manager->GetChartDataListAt(2)) << "a key with only a page row has no list";
    EXPECT_EQ(manager->GetChartDataListAt(0)->GetCount(), 2u);
    EXPECT_EQ(manager->GetChartDataListAt(0)->GetStockRecord().Precision, 2) << "no page row: the read default";
    EXPECT_EQ(manager->GetChartDataListAt(1)->GetStockRecord().Precision, 3);
    EXPECT_EQ(manager->GetChartDataListAt(1)->GetStockRecord().Code, L"rb2705");
    // Searches the lists of all charts for a drawing, and gives an empty key when none has it.
    EXPECT_EQ(manager->FindChartKeyOf(L"角度线_9"), L"key2");
    EXPECT_EQ(manager->FindChartKeyOf(L"nothing"), L"");

    // The list of a first drawing has the record's own default until the chart sets it.
    manager->AddEntity(L"key4", Line({ 1, 50 }, { 2, 60 }));
    // Two defaults are in play: a record read from the store without a page row has precision 2,
    // while the record of a newly made list has 1.
    EXPECT_EQ(manager->GetChartDataList(L"key4")->GetStockRecord().Precision, 1);
    // Loaded drawings keep their geometry.
    const auto loaded = std::dynamic_pointer_cast<EntGeneral>(manager->GetChartDataList(L"key2")->Find(L"角度线_9"));
    ASSERT_TRUE(loaded);
    int anchor = -1;
    EXPECT_EQ(loaded->HitTest(transform, { 20, 150 }, anchor), 1);
}

TEST_F(DrawingsKept, PageRecordsReadTheirMembersOfTheRightKindOnly)
{
    struct Case {
        Json::Value precision;
        int read;
    };
    // A whole number written as 3.0 is taken. Text and 4294967296, which is beyond an int, leave
    // the default of 2, and 2.5 ends at 2 as well.
    const Case cases[] = { { Json::Value(L"3"), 2 }, { Json::Value(3.0), 3 }, { Json::Value(2.5), 2 },
                           { Json::Value(5), 5 },    { Json::Value(), 2 },    { Json::Value(4294967296.0), 2 } };
    for (const Case& c : cases) {
        Json::Value value(Json::objectValue);
        // A null stands for a row without the member, so it is left out rather than stored as
        // null.
        if (!c.precision.isNull()) value[L"Precision"] = c.precision;
        value[L"Code"] = 600000;
        value[L"Name"] = L"螺纹";
        const StockRecord record = LineKitMgr::PageParamFromJson(value);
        EXPECT_EQ(record.Precision, c.read) << c.precision.toStyledString();
        // The code is given as a number, so it is not read and the default text stays, while the
        // name beside it is read. One bad member does not spoil the others.
        EXPECT_EQ(record.Code, L"000000");
        EXPECT_EQ(record.Name, L"螺纹");
        EXPECT_EQ(record.IndexPeriod, L"empty");
    }
    EXPECT_EQ(LineKitMgr::PageParamFromJson(Json::Value(L"text")).Precision, 2);
    StockRecord record;
    record.Precision = 4;
    record.Code = L"rb2705";
    const StockRecord back = LineKitMgr::PageParamFromJson(LineKitMgr::PageParamToJson(record));
    EXPECT_EQ(back.Precision, 4);
    EXPECT_EQ(back.Code, L"rb2705");
}

TEST_F(DrawingsKept, ChangesAreStoredAtOnceAndHidingDeselects)
{
    const auto drawing = Line({ 10, 50 }, { 20, 150 });
    const std::wstring id = drawing->GetIdentity();
    // Adding sets the drawing's owner chart and writes its row in the same call, without a
    // separate save.
    manager->AddEntity(kKey, drawing);
    EXPECT_EQ(drawing->GetOwnerChart(), kKey);
    ASSERT_EQ(StoredRecords(kKey).size(), 1u);

    manager->SetSelectedEntity(drawing);
    manager->SetHoverEntity(drawing);
    // The drawing holds all three roles at once, so that hiding it can be seen to clear each of
    // them.
    manager->SetCreatingEntity(drawing);
    manager->SetEntityLockedById(id, true);
    EXPECT_EQ(manager->GetSelectedEntity(), drawing) << "locking keeps the selection";
    // Selected in memory, yet the row holds only the locked bit, because writing drops the
    // selection.
    EXPECT_EQ(StoredRecords(kKey)[0][L"State"].asUInt(), 0x100u);
    manager->SetEntityLockedById(id, false);
    EXPECT_EQ(StoredRecords(kKey)[0][L"State"].asUInt(), 0u);

    manager->SetEntityHiddenById(id, true);
    EXPECT_FALSE(manager->GetSelectedEntity());
    EXPECT_FALSE(manager->GetHoverEntity());
    EXPECT_FALSE(manager->GetCreatingEntity());
    EXPECT_EQ(StoredRecords(kKey)[0][L"State"].asUInt(), 0x200u);
    manager->SetEntityHiddenById(id, false);
    EXPECT_EQ(StoredRecords(kKey)[0][L"State"].asUInt(), 0u);

    // A move is stored by the save that follows it.
    drawing->Move(transform, -2, 0);
    // Move changes only the drawing in memory, so the row stays old until this call. Two bars on
    // from bar 10 is bar 12, which is 13 January.
    manager->SaveEntity(kKey, id);
    Json::Value date = StoredRecords(kKey)[0][L"EntImpl"][L"anchorList"][0u][L"DateTime"];
    EXPECT_EQ(date[L"Day"].asInt(), 13);

    // Unknown identities change nothing and make no list.
    manager->SetEntityHiddenById(L"nothing", true);
    manager->SetEntityLockedById(L"nothing", true);
    manager->RemoveEntityById(L"nothing");
    EXPECT_FALSE(manager->GetChartDataListAt(1));

    manager->RemoveEntityById(id);
    EXPECT_TRUE(StoredRecords(kKey).empty());
    // Removing deletes the row and the list entry, but the chart's list itself remains and can
    // still be asked.
    EXPECT_FALSE(manager->GetChartDataList(kKey)->Find(id));
}

TEST_F(DrawingsKept, DrawingsFromDataNeedAViewATransformAndAType)
{
    const Veko::Interface::UsrPoint anchors[] = { { VirDate(2024, 1, 11), 50 }, { VirDate(2024, 1, 21), 150 } };
    testing::internal::CaptureStderr();
    // The checks run in the order view, transform, implementation. Each of the three calls gets
    // one step further, writes its own message and returns an empty identity.
    EXPECT_EQ(manager->RunEntityScript(L"角度线", 2, anchors, 0, nullptr, false), L"");
    manager->SetCurrentChartView(Handle<Veko::Interface::ChartViewI>(new drawingtest::RecordingChartView));
    EXPECT_EQ(manager->RunEntityScript(L"角度线", 2, anchors, 0, nullptr, false), L"");
    manager->SetCurrentChartView(view);
    EXPECT_EQ(manager->RunEntityScript(L"未知线", 2, anchors, 0, nullptr, false), L"");
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("ptrChartView is null pointer."), std::string::npos);
    EXPECT_NE(text.find("ptrTrans is null pointer."), std::string::npos);
    EXPECT_NE(text.find("ptrEntityImpl is null pointer."), std::string::npos);
    EXPECT_TRUE(StoredRecords(kKey).empty());

    // The last argument decides the lock: with true the stored state is 0x100.
    const std::wstring id = manager->RunEntityScript(L"角度线", 2, anchors, 0, nullptr, true);
    ASSERT_FALSE(id.empty());
    const auto stored = StoredRecords(kKey);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][L"Identity"].asString(), id);
    EXPECT_EQ(stored[0][L"State"].asUInt(), 0x100u);
    // The anchors reach the drawing through its placing steps. Copying them as plain anchors would
    // leave the angle at 0, as only the second step sets it.
    EXPECT_NEAR(stored[0][L"EntImpl"][L"Angle"].asDouble(), M_PI / 4, 1e-9) << "placed as two clicks would";
    EXPECT_EQ(view->repaints, 0);
}

TEST_F(DrawingsKept, MalformedRowsLoadWhatParses)
{
    {
        LineKitDbMgr store;
        ASSERT_TRUE(store.OnInit());
        Json::Value odd = Line({ 10, 50 }, { 20, 150 })->ToJson();
        odd[L"State"] = L"text";
        odd[L"EntImpl"] = Json::Value(Json::arrayValue);
        // This is the first drawing of the test, so its identity is 角度线_1, the one looked up after
        // the restart.
        store.SaveEntity(kKey, odd[L"Identity"].asString(), odd);
        Json::Value numbered = odd;
        // The row is filed under "numbered", but the loaded drawing goes by the record's own
        // member. That is a number and is not read, so the default identity 0 remains.
        numbered[L"Identity"] = 5;
        store.SaveEntity(kKey, L"numbered", numbered);
        store.Close();
    }
    Restart();
    const auto list = manager->GetChartDataList(kKey);
    ASSERT_EQ(list->GetCount(), 2u);
    const auto odd = std::dynamic_pointer_cast<EntGeneral>(list->Find(L"角度线_1"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetState(), 0);
    EXPECT_EQ(odd->GetAnchorCount(), 0u) << "an \"EntImpl\" that is no object is not read";
    EXPECT_TRUE(list->Find(L"0")) << "an identity that is no text leaves the default";
}

TEST_F(DrawingsKept, AFileThatIsNoStoreLeavesTheDrawingsInMemoryAndTheFileAlone)
{
    // The manager keeps the store open, so it is released before the file is removed and replaced.
    LineKitMgr::ReleaseInstance();
    std::filesystem::remove(stage.StorePath());
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // manager starts.
    std::ofstream(stage.StorePath()) << std::string(3000, 'x');
    manager = LineKitMgr::GetInstance();
    testing::internal::CaptureStderr();
    manager->OnInit();
    EXPECT_FALSE(manager->GetChartDataListAt(0));
    // The save fails and is reported, but the drawing still goes into the list: a store that
    // cannot be used costs only the keeping, not the drawing.
    manager->AddEntity(kKey, Line({ 10, 50 }, { 20, 150 }));
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("saving a drawing failed"), std::string::npos) << text;
    EXPECT_EQ(manager->GetChartDataList(kKey)->GetCount(), 1u);
    // Stopped before the file is read back, so the check also covers anything the stop might
    // write.
    LineKitMgr::ReleaseInstance();
    std::ifstream in(stage.StorePath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(3000, 'x'));
    // Leaves a running manager behind, as the test found one.
    manager = LineKitMgr::GetInstance();
    manager->OnInit();
}

TEST_F(DrawingsKept, TheStoreOpensAgainAfterTheManagersStop)
{
    manager->AddEntity(kKey, Line({ 10, 50 }, { 20, 150 }));
    Restart();
    EXPECT_FALSE(manager->GetStore()->IsClosed());
    EXPECT_EQ(manager->GetChartDataList(kKey)->GetCount(), 1u);
    // A second drawing after the restart shows that the reopened store takes writes and not only
    // reads.
    manager->AddEntity(kKey, Line({ 3, 50 }, { 4, 150 }));
    EXPECT_EQ(StoredRecords(kKey).size(), 2u);
    LineKitMgr::ReleaseInstance();
    // The store outlives the manager as an object, but it is closed: a late save is refused with
    // -1 and does not open the file again.
    EXPECT_EQ(LineKitDbMgr::Instance().SaveEntity(kKey, L"late", Json::Value()), -1) << "closed at the stop";
    manager = LineKitMgr::GetInstance();
    manager->OnInit();
}

}  // namespace
