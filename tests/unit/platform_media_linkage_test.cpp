// Which toolkit libraries each part of the program loads, with what they load in turn. The executable,
// the engine, the keystroke sender and the platform library load none (no Qt, and neither the ICU nor
// the GLib that Qt Core brings), so that the command-line player starts without the toolkit; its event
// loop library loads Qt Core alone; the class library and the program's window part load Qt Widgets. Qt
// Multimedia is the media module's alone: every start and every compiled macro goes without it, and the
// program loads the module with its first "play" command.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string neededLibraries(const std::string& file) {
    std::string text;
    if (FILE* pipe = popen(("ldd " + file + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) {
            text += buffer;
        }
        pclose(pipe);
    }
    return text;
}

enum class Toolkit { None, Core, Windows };

struct Part {
    const char* file; // in the build tree
    Toolkit toolkit;
};

TEST(MediaLinkage, EachPartLoadsOnlyTheToolkitLibrariesItNeeds) {
    for (const Part& part :
         {Part{"/app/quorvex", Toolkit::None}, Part{"/hooks/libqvhooks.so", Toolkit::None},
          Part{"/keys/libqvkeys.so", Toolkit::None}, Part{"/platform/libqvplatform.so", Toolkit::None},
          Part{"/platform/libqvqtloop.so", Toolkit::Core}, Part{"/platform/libqvui.so", Toolkit::Windows},
          Part{"/app/libquorvex_window.so", Toolkit::Windows}}) {
        const std::string needed = neededLibraries(QUORVEX_BUILD_DIR + std::string(part.file));
        ASSERT_NE(needed.find("libc.so"), std::string::npos) << part.file << ": " << needed;
        const bool core = part.toolkit != Toolkit::None;
        EXPECT_EQ(needed.find("libQt6Core") != std::string::npos, core) << part.file << ": " << needed;
        EXPECT_EQ(needed.find("libicu") != std::string::npos, core) << part.file;
        EXPECT_EQ(needed.find("libglib") != std::string::npos, core) << part.file;
        const bool windows = part.toolkit == Toolkit::Windows;
        EXPECT_EQ(needed.find("libQt6Gui") != std::string::npos, windows) << part.file;
        EXPECT_EQ(needed.find("libQt6Widgets") != std::string::npos, windows) << part.file;
        EXPECT_EQ(needed.find("Multimedia"), std::string::npos) << part.file;
    }
    const std::string module = neededLibraries(QUORVEX_BUILD_DIR "/platform/libqvmedia.so");
    EXPECT_NE(module.find("libQt6Multimedia.so"), std::string::npos) << module;
    EXPECT_NE(module.find("libQt6MultimediaWidgets.so"), std::string::npos) << module;
}

} // namespace
