// The time-sharing window's saved state as its page file holds it (the persistent data unit of
// the window, any JSON value): its layout, its overlaid instruments and the main contract it
// follows. A chart opens on it, restores and saves; what it saved opens a second chart and a
// third, whose saves must be the same (the pane heights to five places).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "charts/component/WndMsgAgent.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/writer.h"
#include "testing/HostWindow.h"
#include "testing/RecordingContentWindow.h"
#include "trend_world.h"
#include "saved_state.h"

namespace {

using Veko::Utility::Handle;

const wchar_t UnitName[] = L"trend-state-unit";

// As the time-sharing content window answers: its parameters are its persistent unit's object.
class Owner : public TrendOwnerI {
public:
    int GetDayCount() override { return 1; }
    void SetDayCount(int) override {}
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override
    {
        return Handle<Veko::Interface::ContentWindowI>(window.get());
    }
    Veko::Utility::JsonDataUnit* GetTransientData() override { return transient.get(); }
    Json::Value GetParams() override
    {
        const Json::Value data = unit->GetData();
        return data.isObject() ? data : Json::Value(Json::objectValue);
    }

    Handle<chartstest::RecordingContentWindow> window { new chartstest::RecordingContentWindow };
    Handle<Veko::Utility::JsonDataUnit> transient { new Veko::Utility::JsonDataUnit };
    Handle<Veko::Utility::JsonDataUnit> unit { new Veko::Utility::JsonDataUnit(Json::Value(Json::objectValue)) };
};

struct Stage : trendtest::TrendWorld {
    Stage()
    {
        GetWndMsgAgent();
        GetUIPropertyMgr();
        world.stage.container->RegisterService(UnitName, owner.unit);
    }

    // A chart opened on `saved`, restored and saved: what its unit then holds.
    std::string OpenAndSave(const Json::Value& saved)
    {
        // A fresh window and emptied records each time: what they record would grow with
        // every input.
        owner.window = Handle<chartstest::RecordingContentWindow>(new chartstest::RecordingContentWindow);
        owner.window->SetPersistentDataID(UnitName);
        world.stage.centre->calls.clear();
        owner.unit->SetData(saved);
        owner.transient->SetData(Json::Value(Json::objectValue));
        world.options->tree = Json::Value(Json::objectValue);
        auto chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, 600, 400);
        chart->ChangeStock(rb, Veko::Utility::VirDate());
        chart->RestoreParams();
        chart->SaveParams();
        chart->OnDestroyElement();
        return Json::FastWriter().writeUtf8(owner.unit->GetData());
    }

    chartstest::HostWindow host;
    ElementHost element { host.hwnd, host.record.dc };
    Owner owner;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Never destroyed: its windows would be torn down after the platform's own statics at exit.
    static Stage& stage = *new Stage;
    Json::Value saved;
    if (!fuzzsupport::ReadSavedState(data, size, saved)) return 0;
    // The first save may still drop what reads back as nothing (an instrument text of a
    // quoted code with commas reads as one, and is written without its quotes); from the
    // second on, a save reads back to itself.
    Json::Value twice;
    if (!Json::Reader().parseUtf8(stage.OpenAndSave(saved), twice)) std::abort();
    if (!Json::Reader().parseUtf8(stage.OpenAndSave(twice), twice)) std::abort();
    Json::Value thrice;
    if (!Json::Reader().parseUtf8(stage.OpenAndSave(twice), thrice)) std::abort();
    if (fuzzsupport::SaveText(thrice, L"Trend") != fuzzsupport::SaveText(twice, L"Trend")) std::abort();
    return 0;
}
