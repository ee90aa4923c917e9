// The help window: a text browser on the help document, with the buttons a help reader expects.
#include <qvplatform/gdi.h>
#include <qvplatform/help.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class HelpWindow : public QWidget {
public:
    HelpWindow() {
        setObjectName("helpWindow");
        setAttribute(Qt::WA_DeleteOnClose);
        resize(640, 560);
        auto* layout = new QVBoxLayout(this);
        auto* buttons = new QHBoxLayout;
        auto* contents = new QPushButton("&Contents", this);
        auto* back = new QPushButton("&Back", this);
        auto* forward = new QPushButton("&Forward", this);
        for (QPushButton* button : {contents, back, forward}) {
            buttons->addWidget(button);
        }
        buttons->addStretch();
        layout->addLayout(buttons);
        m_browser = new QTextBrowser(this);
        m_browser->setObjectName("helpBrowser");
        // Links within the document move in the window; links out of it open in the desktop's browser.
        m_browser->setOpenExternalLinks(true);
        layout->addWidget(m_browser);
        connect(contents, &QPushButton::clicked, m_browser, &QTextBrowser::home);
        connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
        connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
        connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
        connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(m_browser->documentTitle()); });
        back->setEnabled(false);
        forward->setEnabled(false);
    }

    void show(const QString& file) {
        const QUrl url = QUrl::fromLocalFile(file);
        if (m_browser->source() != url) {
            m_browser->setSource(url);
            m_browser->clearHistory();
        } else {
            m_browser->home();
        }
        QWidget::show();
        raise();
        activateWindow();
    }

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

QPointer<HelpWindow>& helpWindowWidget() {
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

BOOL WinHelp(HWND, const char* file, UINT command, DWORD) {
    QPointer<HelpWindow>& window = helpWindowWidget();
    if (command == HELP_QUIT) {
        if (window) {
            window->close();
        }
        return TRUE;
    }
    const QFileInfo info(QString::fromUtf8(file ? file : ""));
    if (!info.isFile() || !info.isReadable()) {
        return FALSE;
    }
    if (!window) {
        window = new HelpWindow;
    }
    window->show(info.absoluteFilePath());
    return TRUE;
}

HWND qv::ui::helpWindow() {
    const QPointer<HelpWindow>& window = helpWindowWidget();
    return window && window->isVisible() ? qv::gdi::handleOf(window) : nullptr;
}

std::string qv::ui::helpSource() {
    const QPointer<HelpWindow>& window = helpWindowWidget();
    return window ? window->browser()->source().toLocalFile().toStdString() : std::string();
}
