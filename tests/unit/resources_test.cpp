// Resources by name: compiled into the executable from the resource scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/platform/win32_api.h"

// Looks resources up through the Win32 calls, from name to handle to bytes, and checks which
// lookups succeed. The size comes from SizeofResource, as resource data has no terminating zero to
// go by.
TEST(Resources, FindsAnEmbeddedResourceByNameInAnyCase) {
    for (const char* name : {"TEST_GREETING", "test_greeting"}) {
        HRSRC resource = FindResourceA(nullptr, name, RT_RCDATA);
        ASSERT_NE(resource, nullptr) << name;
        const DWORD size = SizeofResource(nullptr, resource);
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, size), "Prismhollow test resource\n");
    }
}

TEST(Resources, UnknownNamesWrongTypesAndEmptyResourcesFindNothingUsable) {
    EXPECT_EQ(FindResourceA(nullptr, "NO_SUCH_RESOURCE", RT_RCDATA), nullptr);
    // The name exists, but under another type: both must match.
    EXPECT_EQ(FindResourceA(nullptr, "TEST_GREETING", MAKEINTRESOURCEA(3)), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_RCDATA), nullptr);
    // An empty resource is still found; only its size of zero tells it apart.
    HRSRC empty = FindResourceA(nullptr, "TEST_EMPTY", RT_RCDATA);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, empty), 0u);
}
