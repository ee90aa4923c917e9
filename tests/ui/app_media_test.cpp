// The media control interface: the "play" command and its return text, through a stand-in player and
// through Qt Multimedia, which refuses at once what it cannot play.
#include <qvplatform/mmsystem.h>

#include "support/temp_dir.h"
#include "ui/app_scripted_player.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>

#include <cstring>

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "app_media_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct Sent {
    MCIERROR error;
    std::string returnText;
};

Sent send(const char* command, UINT returnLength = 100) {
    char returnText[100];
    std::memset(returnText, 'x', sizeof(returnText));
    const MCIERROR error = mciSendString(command, returnText, returnLength, nullptr);
    return {error, returnText};
}

TEST(MediaCommand, PlayHandsTheFileOverAndReturnsThePlayersText) {
    qvtest::ScriptedPlayer player;
    const Sent sent = send("play 7.AVI");
    EXPECT_EQ(sent.error, 0u);
    EXPECT_EQ(sent.returnText, "7.AVI");
    EXPECT_EQ(send("  PLAY   12.WAV  ").error, 0u);
    EXPECT_EQ(player.played, (std::vector<std::string>{"7.AVI", "12.WAV"}));
    EXPECT_EQ(send("play 7.AVI", 4).returnText, "7.A") << "cut to the buffer, always ended";
}

TEST(MediaCommand, UnknownCommandsAndRefusedFilesGiveAnEmptyText) {
    qvtest::ScriptedPlayer player;
    for (const char* command : {"stop 7.AVI", "play", "play   ", "", "playback 7.AVI"}) {
        const Sent sent = send(command);
        EXPECT_EQ(sent.error, MCIERR_UNRECOGNIZED_COMMAND) << command;
        EXPECT_EQ(sent.returnText, "") << command;
    }
    EXPECT_TRUE(player.played.empty());
    player.refuse = true;
    const Sent refused = send("play 7.AVI");
    EXPECT_EQ(refused.error, MCIERR_CANNOT_PLAY);
    EXPECT_EQ(refused.returnText, "");
}

// A mono 8 kHz 16-bit wave file of the given milliseconds of silence.
std::string waveFile(int milliseconds) {
    const uint32_t data = uint32_t(8000 * 2 * milliseconds / 1000);
    std::string bytes = "RIFF";
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += char((value >> (8 * i)) & 0xFF);
        }
    };
    put(36 + data, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(data, 4);
    return bytes + std::string(data, '\0');
}

TEST(QtMedia, WhatCannotBePlayedGivesAnEmptyTextAtOnce) {
    application();
    qvtest::TempDir dir;
    const std::string noise = dir.write("9.AVI", std::string(4000, '\x5A'));
    for (const std::string& file : {dir.file("missing.WAV"), noise, dir.path()}) {
        const Sent sent = send(("play " + file).c_str());
        EXPECT_EQ(sent.error, MCIERR_CANNOT_PLAY) << file;
        EXPECT_EQ(sent.returnText, "") << file;
    }
}

TEST(QtMedia, SoundPlaysWhenThereIsAnAudioDevice) {
    application();
    qvtest::TempDir dir;
    const std::string wave = dir.write("3.WAV", waveFile(100));
    const Sent sent = send(("play " + wave).c_str());
    if (QMediaDevices::audioOutputs().isEmpty()) {
        EXPECT_EQ(sent.returnText, "") << "no audio device";
    } else {
        EXPECT_EQ(sent.returnText, wave);
    }
}

} // namespace
