#include "platform/qt/file_filter.h"

#include <QStringList>

#include "platform/qt/qt_text.h"

namespace tornavel::qt {

namespace {

// A pattern that matches its letters in either case: "*.TVL" -> "*.[tT][vV][lL]".
QString AnyCase(const QString& pattern) {
    if (pattern == QLatin1String("*.*")) return QStringLiteral("*");
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

// "Tornavel File (*.TVL)" -> "Tornavel File": Qt reads the patterns from the
// brackets, so the shown ones are replaced by the ones that work.
QString WithoutPatterns(const QString& description) {
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !description.trimmed().endsWith(QLatin1Char(')'))) return description.trimmed();
    return description.left(open).trimmed();
}

}  // namespace

QString QtFileFilter(const std::string& classicFilter) {
    const QStringList parts = ToQt(classicFilter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << AnyCase(p.trimmed());
        }
        if (patterns.isEmpty()) continue;
        filters << WithoutPatterns(parts[i]) + QLatin1String(" (") +
                       patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QLatin1String(";;"));
}

}  // namespace tornavel::qt
