// Characters that no key of the layout types, sent with SENDKEYS into real clients of a private X
// server under a window manager: a Qt line edit, a terminal running cat (Xlib), a GTK entry. Each such
// character is typed on a keycode bound for it, and each client must read it with that binding.
#include <qvkeys.h>

#include "support/journal_test_hooks.h"
#include "support/keyless_characters.h"
#include "support/openbox.h"
#include "support/temp_dir.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSet>

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;

const std::string kGreek = "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\xCE\xB6\xCE\xB7\xCE\xB8\xCE\xB9\xCE\xBA\xCE\xBB"
                           "\xCE\xBC"; // αβγδεζηθικλμ: more distinct characters than a small pool of keycodes
const std::string kMixed = "Hello d\xC3\xA9j\xC3\xA0 \xE2\x9C\x93 Z\xC3\xBCrich \xE2\x82\xAC"
                           "5 na\xC3\xAFve \xCE\xB1\xCE\xB2\xCE\xB3\xE2\x80\xA6"; // Hello déjà ✓ Zürich €5 naïve αβγ…

TEST(DistinctCharacters, AreTwoHundredAndDistinct) {
    const QString text = QString::fromStdString(qvtest::distinctKeylessCharacters());
    const QList<uint> characters = text.toUcs4();
    EXPECT_EQ(characters.size(), 200);
    EXPECT_EQ(QSet<uint>(characters.begin(), characters.end()).size(), 200);
}

class CharactersWithoutAKey : public testing::Test {
protected:
    void SetUp() override {
        QVTEST_REQUIRE_XVFB(m_server);
        m_display.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(m_display);
        // openbox parses its locale's compose table again on every keymap change (tens of ms each): in
        // the C locale the table is small, so it keeps up and ends at once with the test.
        const QByteArray locale = qgetenv("LC_ALL");
        qputenv("LC_ALL", "C");
        m_windowManager = std::make_unique<qvtest::Openbox>();
        if (locale.isNull()) {
            qunsetenv("LC_ALL");
        } else {
            qputenv("LC_ALL", locale);
        }
        ASSERT_TRUE(m_windowManager->ready()) << "openbox did not start";
    }
    // Starts a client in a UTF-8 locale, its output to the file output, and waits
    // until its window, of WM_CLASS windowClass, has the focus and the file readyFile is there.
    void startTarget(const std::string& command, const std::string& windowClass, const std::string& output,
                     const std::string& readyFile) {
        m_target =
            std::make_unique<qvtest::XClient>("LANG=C.UTF-8 LC_ALL=C.UTF-8 NO_AT_BRIDGE=1 exec " + command, output);
        ASSERT_TRUE(qvtest::eventually([&] { return qvtest::focusedClass(m_display.get()) == windowClass; }, 20s))
            << command << " did not get the focus";
        ASSERT_TRUE(qvtest::eventually([&] { return std::filesystem::exists(readyFile); }, 20s)) << readyFile;
    }
    // Waits until file holds a whole line and returns what it holds.
    static std::string line(const std::string& file) {
        qvtest::eventually([&] { return qvtest::TempDir::read(file).find('\n') != std::string::npos; }, 20s);
        return qvtest::TempDir::read(file);
    }

    struct DisplayCloser {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
    qvtest::XvfbServer m_server;
    qvtest::TempDir m_dir;
    int m_argc = 1;
    char m_name[32] = "keys_characters_test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<Display, DisplayCloser> m_display;
    std::unique_ptr<qvtest::Openbox> m_windowManager;
    std::unique_ptr<qvtest::XClient> m_target;
};

TEST_F(CharactersWithoutAKey, ArriveExactlyInALineEdit) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(m_argc, m_argv);
    QLineEdit edit;
    edit.setGeometry(0, 0, 600, 40);
    ASSERT_TRUE(qvtest::showFocused(edit));
    for (const std::string& text : {kGreek, kMixed, qvtest::distinctKeylessCharacters()}) {
        edit.clear();
        EXPECT_EQ(SENDKEYS(text.c_str()), 0);
        qvtest::dispatchUntil([&] { return edit.text().toStdString() == text; }, 5000);
        EXPECT_EQ(edit.text().toStdString(), text);
    }
}

TEST_F(CharactersWithoutAKey, ArriveExactlyInATerminal) {
    if (system("command -v xterm >/dev/null") != 0) {
        GTEST_SKIP() << "xterm is not installed";
    }
    QCoreApplication application(m_argc, m_argv); // the event loop that gives the keymap back
    const std::string file = m_dir.file("typed");
    // the terminal sets up its line and may drop what was typed before; the shell opens the file after
    startTarget("xterm -e 'cat > " + file + "'", "XTerm", "", file);
    const std::string text = kMixed + "~" + kGreek + qvtest::distinctKeylessCharacters() + "~";
    EXPECT_EQ(SENDKEYS(text.c_str()), 0);
    const std::string expected = kMixed + "\n" + kGreek + qvtest::distinctKeylessCharacters() + "\n";
    qvtest::eventually([&] { return qvtest::TempDir::read(file).size() >= expected.size(); }, 20s);
    EXPECT_EQ(qvtest::TempDir::read(file), expected);
}

TEST_F(CharactersWithoutAKey, ArriveExactlyInAGtkEntry) {
    if (system("command -v yad >/dev/null") != 0) {
        GTEST_SKIP() << "yad is not installed";
    }
    QCoreApplication application(m_argc, m_argv);
    const std::string file = m_dir.file("entered");
    startTarget("yad --entry --title=entry", "Yad", file, file);
    const std::string text = kMixed + kGreek + qvtest::distinctKeylessCharacters();
    EXPECT_EQ(SENDKEYS((text + "~").c_str()), 0);
    EXPECT_EQ(line(file), text + "\n");
}

} // namespace
