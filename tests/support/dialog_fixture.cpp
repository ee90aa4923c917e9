#include "support/dialog_fixture.h"

#include <QApplication>
#include <QWidget>

#include <string>

namespace qvtest {

QApplication& application() {
    static int argc = 1;
    static char name[] = "quorvex_test";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        new QApplication(argc, argv);
    }
    return *qApp;
}

std::set<QWidget*> topLevelWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList windows = QApplication::topLevelWidgets();
    return {windows.begin(), windows.end()};
}

DialogFixture::DialogFixture() {
    application();
}

DialogFixture::~DialogFixture() = default;

void DialogFixture::SetUp() {
    m_previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
    m_windowsBefore = topLevelWindows();
}

void DialogFixture::TearDown() {
    std::filesystem::current_path(m_previousDirectory);
    EXPECT_EQ(m_answers.unusedAnswers(), 0u) << "scripted answers nobody asked for";
    for (QWidget* window : topLevelWindows()) {
        EXPECT_TRUE(m_windowsBefore.contains(window))
            << "a window was left behind: " << window->metaObject()->className() << " \""
            << window->windowTitle().toStdString() << "\"";
    }
}

} // namespace qvtest
