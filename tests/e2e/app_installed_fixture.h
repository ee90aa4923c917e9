#pragma once
// A private X server with the program installed into a fresh folder, started without the tip of the
// day (it would wait for the user before the main window takes keys).
#include "support/installed_program.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"
#include "ui/app_macro_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

// A private X server with the program installed into a fresh folder.
class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        QVTEST_REQUIRE_XVFB(server);
        dist = install(dir);
        ASSERT_TRUE(std::filesystem::exists(dist + "/quorvex"));
        ASSERT_TRUE(std::filesystem::exists(installedTemplate(dist)));
        // The player template is the installed program itself, byte for byte.
        ASSERT_TRUE(TempDir::read(installedTemplate(dist)) == TempDir::read(dist + "/quorvex"));
        std::filesystem::create_directories(dir.file("config/quorvex"));
        dir.write("config/quorvex/quorvex.INI", "[QuorvexSet]\nShowTip=0\n");
    }

    XvfbServer server;
    TempDir dir;
    std::string dist;

    // The environment of the installed program: the X display and the test's settings folder.
    std::vector<std::string> programEnvironment() const {
        return {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + dir.file("config")};
    }
};

} // namespace qvtest
