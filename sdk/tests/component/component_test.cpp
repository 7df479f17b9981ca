#include <gtest/gtest.h>

#include "ComponentFakes.h"
#include "sdk/component/Component.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"

using componenttest::FakeContainer;
using Veko::Interface::ComponentI;
using Veko::Interface::ContainerI;
using Veko::Kernel::Component;
using Veko::Utility::Handle;

namespace {

class PlainComponent : public Component {
public:
    explicit PlainComponent(Handle<ContainerI> container) : Component(std::move(container)) { ++alive; }
    ~PlainComponent() override { --alive; }
    static inline int alive { 0 };
};

}  // namespace

VEKO_EXPORT_COMPONENT(PlainComponent)

TEST(ComponentBase, CreationSetsTheLibraryGlobalsAndTheLastHandleClearsThem)
{
    Handle<FakeContainer> container(new FakeContainer);
    const int containerRefs = container->GetRef();
    ComponentI* created = CreateComponent(Handle<ContainerI>(container));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRef(), 0) << "the container takes the first handle";
    EXPECT_EQ(container->GetRef(), containerRefs) << "the argument is released, the global holds none";
    EXPECT_EQ(Veko::Kernel::g_component.load(), created);
    EXPECT_EQ(GetContainer().get(), container.get());

    Handle<Component> component = Handle<Component>::DynamicCast(Handle<ComponentI>(created));
    ASSERT_TRUE(component);
    component = Handle<Component>();
    EXPECT_EQ(PlainComponent::alive, 0);
    EXPECT_EQ(Veko::Kernel::g_component.load(), nullptr);
    EXPECT_FALSE(GetContainer());
    EXPECT_FALSE(GetAPIMgr());
    EXPECT_FALSE(GetNormalMsgCenter());
}

// A message centre may hold an unloaded component as a handler until after the library was
// loaded again: its end leaves the newer component's container and component in place.
TEST(ComponentBase, AnEarlierComponentEndingLateLeavesTheNewerOnesGlobals)
{
    Handle<FakeContainer> first(new FakeContainer), second(new FakeContainer);
    Handle<Component> earlier(new PlainComponent(first));
    Handle<Component> newer(new PlainComponent(second));
    earlier = Handle<Component>();
    EXPECT_EQ(Veko::Kernel::g_component.load(), static_cast<ComponentI*>(newer.get()));
    EXPECT_EQ(GetContainer().get(), second.get());
    newer = Handle<Component>();
    EXPECT_EQ(Veko::Kernel::g_component.load(), nullptr);
    EXPECT_FALSE(GetContainer());
}

TEST(ComponentBase, DestroyComponentDeletesAtOnceAndIgnoresNull)
{
    Handle<FakeContainer> container(new FakeContainer);
    ComponentI* created = CreateComponent(Handle<ContainerI>(container));
    created->IncRef();
    DestroyComponent(created);
    EXPECT_EQ(PlainComponent::alive, 0);
    EXPECT_FALSE(GetContainer());
    DestroyComponent(nullptr);
}

TEST(ComponentBase, LifeCycleAnswersTrueAndConfigurationIsACopy)
{
    Handle<FakeContainer> container(new FakeContainer);
    Handle<Component> component(new PlainComponent(Handle<ContainerI>(container)));
    EXPECT_TRUE(component->GetConfig().isNull());
    EXPECT_TRUE(component->Initialize());
    EXPECT_TRUE(component->Start());
    EXPECT_TRUE(component->Stop());
    EXPECT_TRUE(component->Uninitialize());
    EXPECT_TRUE(component->Hook(5));

    Json::Value configuration;
    configuration[L"Identity"] = L"Veko.Test";
    component->SetConfig(configuration);
    configuration[L"Identity"] = L"changed";
    EXPECT_EQ(component->GetConfig()[L"Identity"], Json::Value(L"Veko.Test"));
}
