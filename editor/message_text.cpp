#include "editor/message_text.h"

#include <QString>
#include <QStringDecoder>

std::string MessageTextOf(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    // Stateful: a sequence cut at the end stays in the decoder instead of counting as an error.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString decoded = utf8.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    if (!utf8.hasError()) {
        return decoded.toStdString();
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size())).toStdString();
}
