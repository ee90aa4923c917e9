// Sounds and videos on Qt Multimedia. Each play is one object that owns its player (and, for a video,
// its window) and deletes itself when the media ends, fails or its window is closed. Whether a file
// can be played is decided before anything starts: it exists, its format is one the media backend
// decodes, and a sound has an audio device.
#include "media/qt_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QUrl>
#include <QVideoWidget>

namespace {

bool decodable(const QMimeType& type) {
    QMediaFormat probe;
    for (const QMediaFormat::FileFormat format : probe.supportedFileFormats(QMediaFormat::Decode)) {
        const QMimeType formatType = QMediaFormat(format).mimeType();
        if (formatType.isValid() && (type == formatType || type.inherits(formatType.name()))) {
            return true;
        }
    }
    return false;
}

// A video window that ends its playback when the user closes it.
class VideoWindow final : public QVideoWidget {
public:
    explicit VideoWindow(QMediaPlayer& player) : m_player(player) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        m_player.stop();
        m_player.deleteLater();
        event->accept();
    }

private:
    QMediaPlayer& m_player;
};

void playFile(const QString& path, bool video, bool withSound) {
    auto* player = new QMediaPlayer;
    if (withSound) {
        player->setAudioOutput(new QAudioOutput(player));
    }
    VideoWindow* window = nullptr;
    if (video) {
        window = new VideoWindow(*player);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QFileInfo(path).fileName());
        window->resize(320, 240);
        player->setVideoOutput(window);
        // The window goes with its player, whichever ends first.
        QObject::connect(player, &QObject::destroyed, window, &QWidget::close);
        window->show();
    }
    const auto finish = [player] { player->deleteLater(); };
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [finish](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) {
            finish();
        }
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, finish);
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
}

class QtPlayer final : public qv::media::Player {
public:
    std::optional<std::string> play(const std::string& file) override {
        const QString path = QString::fromStdString(file);
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            return std::nullopt;
        }
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
        const bool video = type.name().startsWith(QStringLiteral("video/"));
        const bool withSound = !QMediaDevices::audioOutputs().isEmpty();
        if (!decodable(type) || (!video && !withSound)) {
            return std::nullopt;
        }
        playFile(info.absoluteFilePath(), video, withSound);
        return file;
    }
};

} // namespace

qv::media::Player& qv::media::qtPlayer() {
    static QtPlayer player;
    return player;
}
