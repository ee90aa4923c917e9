// The media control interface: the "play" command and its return text, through a stand-in player and
// through Qt Multimedia, which refuses at once what it cannot play.
#include <qvplatform/mmsystem.h>

#include "support/temp_dir.h"
#include "ui/app_scripted_player.h"

#include "support/dialog_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAudioDevice>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QMediaDevices>
#include <QWidget>

#include <cstring>

namespace {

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
    qvtest::application();
    qvtest::TempDir dir;
    const std::string noise = dir.write("9.AVI", std::string(4000, '\x5A'));
    for (const std::string& file : {dir.file("missing.WAV"), noise, dir.path()}) {
        const Sent sent = send(("play " + file).c_str());
        EXPECT_EQ(sent.error, MCIERR_CANNOT_PLAY) << file;
        EXPECT_EQ(sent.returnText, "") << file;
    }
}

TEST(QtMedia, SoundPlaysWhenThereIsAnAudioDevice) {
    qvtest::application();
    qvtest::TempDir dir;
    const std::string wave = dir.write("3.WAV", waveFile(100));
    const Sent sent = send(("play " + wave).c_str());
    if (QMediaDevices::audioOutputs().isEmpty()) {
        EXPECT_EQ(sent.returnText, "") << "no audio device";
    } else {
        EXPECT_EQ(sent.returnText, wave);
    }
}

// Little-endian fields and RIFF chunks for the video below.
void put(std::string& bytes, uint32_t value, int size = 4) {
    for (int i = 0; i < size; ++i) {
        bytes += char((value >> (8 * i)) & 0xFF);
    }
}

std::string chunk(const char* id, const std::string& body) {
    std::string bytes = id;
    put(bytes, uint32_t(body.size()));
    bytes += body;
    if (body.size() % 2) {
        bytes += '\0';
    }
    return bytes;
}

std::string list(const char* type, const std::string& body) {
    return chunk("LIST", type + body);
}

// A motion-JPEG AVI of the given frames, 64 x 48 pixels at ten frames a second.
std::string videoFile(int frames) {
    constexpr uint32_t width = 64, height = 48;
    QImage frame(int(width), int(height), QImage::Format_RGB32);
    frame.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "JPG");
    std::string avih;
    for (const uint32_t value :
         {100000u, 0u, 0u, 0x10u, uint32_t(frames), 0u, 1u, uint32_t(jpeg.size()), width, height, 0u, 0u, 0u, 0u}) {
        put(avih, value);
    }
    std::string strh = "vidsMJPG";
    for (const uint32_t value : {0u, 0u, 0u, 1u, 10u, 0u, uint32_t(frames), uint32_t(jpeg.size()), 0xFFFFFFFFu, 0u}) {
        put(strh, value);
    }
    put(strh, 0, 2), put(strh, 0, 2), put(strh, width, 2), put(strh, height, 2);
    std::string strf;
    for (const uint32_t value : {40u, width, height}) {
        put(strf, value);
    }
    put(strf, 1, 2), put(strf, 24, 2);
    strf += "MJPG";
    for (const uint32_t value : {width * height * 3, 0u, 0u, 0u, 0u}) {
        put(strf, value);
    }
    std::string movi;
    std::string index;
    for (int i = 0; i < frames; ++i) {
        index += "00dc";
        put(index, 0x10);
        put(index, uint32_t(4 + movi.size()));
        put(index, uint32_t(jpeg.size()));
        movi += chunk("00dc", jpeg.toStdString());
    }
    const std::string body =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf))) +
        list("movi", movi) + chunk("idx1", index);
    std::string file = "RIFF";
    put(file, uint32_t(4 + body.size()));
    return file + "AVI " + body;
}

QWidget* windowTitled(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title) {
            return widget;
        }
    }
    return nullptr;
}

template <typename Condition> bool within(int milliseconds, Condition condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(QtMedia, VideoPlaysInAWindowOfItsOwnThatClosesAtItsEnd) {
    qvtest::application();
    qvtest::TempDir dir;
    const std::string video = dir.write("5.AVI", videoFile(5));
    const Sent sent = send(("play " + video).c_str());
    ASSERT_EQ(sent.error, 0u);
    EXPECT_EQ(sent.returnText, video);
    EXPECT_TRUE(within(5000, [] { return windowTitled(QStringLiteral("5.AVI")) != nullptr; }));
    EXPECT_TRUE(within(10000, [] { return windowTitled(QStringLiteral("5.AVI")) == nullptr; }))
        << "the window closes when the half-second video has played";
}

} // namespace
