// Values shared through the container: each save registers a unit of its own under a new key.
#include <gtest/gtest.h>

#include "../component/ComponentFakes.h"
#include "sdk/data/JsonDataUnit.h"

namespace {

using Veko::Utility::Handle;
using Veko::Utility::JsonDataUnit;

TEST(SaveJsonDataUnit, RegistersACopyUnderANewUuidKey)
{
    Handle<componenttest::FakeContainer> container(new componenttest::FakeContainer);
    // While the scope lives, saves go to this container. It is declared after the container and so
    // ends before the handle is released.
    componenttest::ContainerGlobalScope scope(container.get());
    Json::Value value(Json::objectValue);
    value[L"X"] = 1;

    const std::wstring first = SaveJsonDataUnit(value);
    const std::wstring second = SaveJsonDataUnit(value);
    // Changed only after both saves, so a unit that shared the caller's value would show 2 below.
    value[L"X"] = 2;

    ASSERT_EQ(first.size(), 36u) << "the text form of a UUID";
    // The groups before it take 8 + 1 + 4 + 1 characters, so index 14 is the version digit, 4 for
    // a random UUID.
    EXPECT_EQ(first[14], L'4');
    EXPECT_NE(first, second);
    const auto unit = Handle<JsonDataUnit>::DynamicCast(container->GetService(first));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->GetData()[L"X"].asInt(), 1) << "a copy, not the caller's value";
    const auto other = Handle<JsonDataUnit>::DynamicCast(container->GetService(second));
    ASSERT_TRUE(other);
    EXPECT_NE(unit.get(), other.get());

    // A null value is registered like any other; an empty key is the answer when there is no
    // container.
    const std::wstring empty = SaveJsonDataUnit(Json::Value());
    const auto nullUnit = Handle<JsonDataUnit>::DynamicCast(container->GetService(empty));
    ASSERT_TRUE(nullUnit);
    EXPECT_TRUE(nullUnit->GetData().isNull());
}

TEST(SaveJsonDataUnit, WithoutAContainerRegistersNothingAndAnswersAnEmptyKey)
{
    componenttest::ContainerGlobalScope none(nullptr);
    EXPECT_TRUE(SaveJsonDataUnit(Json::Value(Json::objectValue)).empty());
}

}  // namespace
