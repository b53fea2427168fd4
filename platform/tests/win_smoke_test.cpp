// Proves the Windows platform the viewer stands on, as it is here (Wine,
// Mesa): a window with an OpenGL context made through WGL, a cleared frame
// read back, and a value written and read under HKCU.
#include <gtest/gtest.h>

#include <windows.h>
#include <GL/gl.h>

#include "hidden_test_window.h"

namespace {

TEST(WindowsPlatform, WglContextClearsAndReadsBack)
{
    HiddenTestWindow w;
    ASSERT_TRUE(w.OpenWithContext(64, 64));

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    std::printf("GL_RENDERER: %s\n", renderer);

    glViewport(0, 0, 16, 16);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char px[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_NEAR(px[0], 64, 1);
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_NEAR(px[2], 191, 1);
}

TEST(WindowsPlatform, RegistryValueUnderHkcuRoundTrips)
{
    const char* key = "Software\\HastrelTechnologies\\SmokeTest";
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    DWORD written = 0x12345678;
    ASSERT_EQ(RegSetValueExA(h, "value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&written), sizeof(written)),
              ERROR_SUCCESS);
    RegCloseKey(h);

    DWORD read = 0, size = sizeof(read), type = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(h, "value", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    RegCloseKey(h);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(read, written);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, key), ERROR_SUCCESS);
}

}  // namespace
