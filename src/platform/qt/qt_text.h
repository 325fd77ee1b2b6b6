// The core's texts are UTF-8 bytes taken as they come; Qt's are QString.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace tornavel::qt {

inline QString ToQt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace tornavel::qt
