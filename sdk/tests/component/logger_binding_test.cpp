#include <gtest/gtest.h>

#include "sdk/component/LoggerBinding.h"
#include "sdk/kernel/ContainerAccess.h"

TEST(LoggerBindingTest, ALocalLogIsEncryptedBinaryOfEveryLevelInItsFolderNamedAfterTheModule)
{
    const Json::Value configuration = Veko::Logging::LocalLogConfiguration(1000, L"/opt/veko/log");
    EXPECT_EQ(configuration[L"Id"], Json::Value(1000));
    EXPECT_EQ(configuration[L"Path"], Json::Value(L"/opt/veko/log"));
    EXPECT_EQ(configuration[L"Name"], Json::Value(GetModuleFileTitle()));
    struct Field {
        const wchar_t* key;
        Json::Value value;
    };
    const Field fields[] = { { L"Sync", false },  { L"Verify", false },  { L"Encrypt", true },
                             { L"Binary", true }, { L"Local", true },    { L"Level", 255 },
                             { L"MaxaSize", 100 }, { L"TotalSize", 10000 }, { L"Merge", true } };
    for (const Field& field : fields) EXPECT_EQ(configuration[field.key], field.value) << field.key;
    EXPECT_EQ(configuration.size(), std::size(fields) + 3) << "nothing else, no \"LastN\"";
}
