// Extra events in a playing macro, on the in-memory journal: the text waits for OK with the playback
// paused, a picture reuses the one viewer, sound and video are started without holding the playback,
// and every other kind only pauses and resumes.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "editor/message_dlg_ids.h"
#include "viewer/image_wnd.h"

#include "support/bitmap_files.h"
#include "ui/app_macro_file.h"
#include "ui/app_offscreen.h"
#include "ui/app_scripted_player.h"

#include <messages.h>
#include <qvhooks.h>

#include <gmock/gmock.h>

#include <QApplication>

namespace {

using testing::ElementsAre;

constexpr uint16_t kKeyDown = 0x100;
constexpr uint16_t kKeyUp = 0x101;

// A key press; play() adds its release 1 ms later, so that no key is held across an extra event.
EVENTMSG key(uint16_t vk, uint32_t time) {
    return {kKeyDown, vk, 0, time};
}

EVENTMSG extra(uint16_t kind, uint32_t number) {
    return {EXTRA_EVENT, kind, 0, number};
}

// A key as it reached the system: its virtual key and the clock.
struct Key {
    uint16_t vk;
    uint32_t at;
    bool operator==(const Key&) const = default;
};

void PrintTo(const Key& key, std::ostream* out) {
    *out << "key " << key.vk << " at " << key.at;
}

class ExtraEvents : public qvtest::OffscreenAppTest {
protected:
    void TearDown() override {
        if (m_window) {
            ::SendMessage(m_window->m_hWnd, WM_CLOSE, 0, 0);
            delete m_window;
        }
        EXPECT_EQ(g_pImageWnd, nullptr) << "the viewer goes with the main window";
        OffscreenAppTest::TearDown();
    }

    // Plays the events as a macro given on the command line, to its end. Minimise-on-play is off so
    // that no question is asked.
    void play(const std::vector<EVENTMSG>& presses) {
        std::vector<EVENTMSG> events;
        for (const EVENTMSG& event : presses) {
            events.push_back(event);
            if (event.message == kKeyDown) {
                events.push_back({kKeyUp, event.paramL, 0, event.time + 1});
            }
        }
        m_dir.write("extra.qvm", qvtest::macroFile("extra.qvm", events, kDefaultMacroFlags & ~OPT_MIN_ON_PLAY));
        m_window = new CMainDlg(m_dir.file("extra.qvm"));
        for (int round = 0; round < 200 && !m_window->GetDlgItem(ID_PLAY)->IsWindowEnabled(); ++round) {
            QApplication::processEvents();
        }
        ASSERT_TRUE(m_window->GetDlgItem(ID_PLAY)->IsWindowEnabled()) << "the playback ended";
    }
    // The key presses that reached the system, with the clock.
    std::vector<Key> keys() {
        std::vector<Key> found;
        for (const auto& delivered : backend().delivered()) {
            if (delivered.event.message == kKeyDown) {
                found.push_back({delivered.event.paramL, delivered.at});
            }
        }
        return found;
    }
    bool playbackInstalled() const { return std::string(QVHOOKSLINETEXT(0)) == "On"; }

    qvtest::ScriptedPlayer m_player;
    CMainDlg* m_window = nullptr;
};

TEST_F(ExtraEvents, TextWaitsForOkWithThePlaybackPausedAndTheRestKeepsItsGaps) {
    m_dir.write("12.TXT", "Read this,\r\nthen press OK.");
    std::vector<Key> duringTheDialog;
    bool installedDuringTheDialog = true;
    m_answers.answerDialog([&](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MESSAGE_TEXT), "Read this,\r\nthen press OK.");
        // The user reads for 150 ms; nothing plays meanwhile, whatever the event loop does.
        backend().advance(150);
        for (int round = 0; round < 20; ++round) {
            QApplication::processEvents();
        }
        duringTheDialog = keys();
        installedDuringTheDialog = playbackInstalled();
        qvtest::press(dialog, IDOK);
    });
    play({key(1, 5000), extra(EXTRA_TEXT, 12), key(2, 5100), key(3, 5300), key(4, 5450)});
    EXPECT_EQ(m_answers.dialogsShown(), std::vector<UINT>{IDD_MESSAGE});
    EXPECT_THAT(duringTheDialog, ElementsAre(Key{1, 1000}));
    EXPECT_FALSE(installedDuringTheDialog);
    // The time the dialog was open is left out: the keys after it keep their recorded gaps.
    EXPECT_THAT(keys(), ElementsAre(Key{1, 1000}, Key{2, 1250}, Key{3, 1450}, Key{4, 1600}));
    EXPECT_EQ(std::string(QVHOOKSLINETEXT(0)), "Off");
}

TEST_F(ExtraEvents, MissingTextFileIsReportedAndThePlaybackGoesOnAfterOk) {
    m_answers.answerDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MESSAGE_TEXT), "");
        qvtest::press(dialog, IDOK);
    });
    play({key(1, 5000), extra(EXTRA_TEXT, 7), key(2, 5100)});
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Message file error!"});
    EXPECT_THAT(keys(), ElementsAre(Key{1, 1000}, Key{2, 1100}));
}

TEST_F(ExtraEvents, NumberAbove65535KeepsAllItsDigits) {
    m_dir.write("4000000000.TXT", "big");
    std::string shown;
    m_answers.answerDialog([&shown](CDialog& dialog) {
        shown = dialog.GetDlgItemText(IDC_MESSAGE_TEXT);
        qvtest::press(dialog, IDOK);
    });
    play({key(1, 5000), extra(EXTRA_TEXT, 4000000000u), key(2, 5100)});
    EXPECT_EQ(shown, "big");
    EXPECT_TRUE(m_answers.messageBoxes().empty());
}

TEST_F(ExtraEvents, PicturesReuseTheOneViewerAndDoNotHoldThePlayback) {
    qvtest::DibPicture picture;
    picture.pixel = [](int, int) { return 0x00FF00u; };
    m_dir.write("33.DIB", qvtest::bitmapFile(picture));
    picture.width = 8;
    m_dir.write("34.DIB", qvtest::bitmapFile(picture));
    play({key(1, 5000), extra(EXTRA_PICTURE, 33), key(2, 5100)});
    CImageWnd* const viewer = g_pImageWnd;
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->IsWindowVisible());
    ASSERT_NE(viewer->Picture(), nullptr);
    EXPECT_THAT(keys(), ElementsAre(Key{1, 1000}, Key{2, 1100}));

    // Hidden by a click, shown again by the next picture event, with the new picture.
    viewer->SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(viewer->IsWindowVisible());
    ::SendMessage(m_window->m_hWnd, WM_CLOSE, 0, 0);
    delete m_window;
    m_window = nullptr;
    EXPECT_EQ(g_pImageWnd, nullptr);
    backend().clearDelivered();
    const uint32_t start = backend().now();
    play({key(1, 5000), extra(EXTRA_PICTURE, 33), key(2, 5050), extra(EXTRA_PICTURE, 34), key(3, 5100)});
    CImageWnd* const second = g_pImageWnd;
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsWindowVisible());
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(second->Picture()));
    EXPECT_EQ(header->biWidth, 8) << "the second picture replaced the first";
    GlobalUnlock(second->Picture());
    EXPECT_THAT(keys(), ElementsAre(Key{1, start}, Key{2, start + 50}, Key{3, start + 100}));
    EXPECT_TRUE(m_answers.messageBoxes().empty());
}

TEST_F(ExtraEvents, MissingPictureIsReportedAndThePlaybackGoesOn) {
    play({key(1, 5000), extra(EXTRA_PICTURE, 5), key(2, 5100)});
    ASSERT_NE(g_pImageWnd, nullptr);
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Error loading image: 5.DIB"});
    EXPECT_THAT(keys(), ElementsAre(Key{1, 1000}, Key{2, 1100}));
}

TEST_F(ExtraEvents, SoundPlaysItsWavFileAndVideoItsAviFileWithoutHoldingThePlayback) {
    play({key(1, 5000), extra(EXTRA_SOUND, 7), key(2, 5100), extra(EXTRA_VIDEO, 7), key(3, 5200),
          extra(EXTRA_SOUND, 70000), key(4, 5300)});
    EXPECT_EQ(m_player.played, (std::vector<std::string>{"7.WAV", "7.AVI", "70000.WAV"}));
    EXPECT_THAT(keys(), ElementsAre(Key{1, 1000}, Key{2, 1100}, Key{3, 1200}, Key{4, 1300}));
    EXPECT_TRUE(m_answers.dialogsShown().empty());
}

TEST_F(ExtraEvents, OtherKindsOnlyPauseAndResume) {
    play({key(1, 5000), extra(0, 12), key(2, 5100), extra(2, 12), key(3, 5200), extra(9, 12), key(4, 5300)});
    EXPECT_THAT(keys(), ElementsAre(Key{1, 1000}, Key{2, 1100}, Key{3, 1200}, Key{4, 1300}));
    EXPECT_TRUE(m_player.played.empty());
    EXPECT_TRUE(m_answers.dialogsShown().empty());
    EXPECT_TRUE(m_answers.messageBoxes().empty());
    EXPECT_EQ(g_pImageWnd, nullptr);
}

} // namespace
