// Qt Multimedia is the program's alone: the engine, the keystroke sender and the platform library
// load no media library, so a compiled macro's libraries stay small and start without one.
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

TEST(MediaLinkage, OnlyTheProgramLoadsQtMultimedia) {
    for (const char* library : {"/hooks/libqvhooks.so", "/keys/libqvkeys.so", "/platform/libqvplatform.so"}) {
        const std::string needed = neededLibraries(QUORVEX_BUILD_DIR + std::string(library));
        ASSERT_NE(needed.find("libQt6Core"), std::string::npos) << library << ": " << needed;
        EXPECT_EQ(needed.find("Multimedia"), std::string::npos) << library;
    }
    EXPECT_NE(neededLibraries(QUORVEX_BUILD_DIR "/app/quorvex").find("libQt6Multimedia"), std::string::npos);
}

} // namespace
