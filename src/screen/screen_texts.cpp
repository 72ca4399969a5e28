#include "screen/screen_texts.h"

#include "core/password_generator.h"

#include <QStringList>

#include <cmath>

namespace quillmint {

QString lengthLabelText(double length) {
    const double n = std::isfinite(length) ? roundLength(length) : 0;
    return (n >= 0 && n < 10 ? QStringLiteral(" ") : QString()) + QString::number(n, 'f', 0);
}

QString entropyText(std::optional<double> bits) {
    return bits ? texts::entropyBits.arg(QString::number(*bits, 'f', 1)) : texts::entropyNone;
}

namespace {

// How many characters the exclusion field's supporting text names; "…" stands for the rest.
constexpr qsizetype kNamedExcludesNothing = 8;

// Spaces, control and format characters, unpaired surrogates and unassigned code points show nothing.
bool showsSomething(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

} // namespace

QString excludesNothingText(const QString &excludes) {
    QStringList named;
    bool more = false;
    for (qsizetype i = 0; i < excludes.size() && !more; ++i) {
        char32_t c = excludes[i].unicode();
        if (excludes[i].isHighSurrogate() && i + 1 < excludes.size() && excludes[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(excludes[i], excludes[i + 1]);
            ++i;
        }
        if (excludedBy(c) || !showsSomething(c))
            continue;
        const QString character = QString::fromUcs4(&c, 1);
        if (named.contains(character))
            continue;
        if (named.size() == kNamedExcludesNothing)
            more = true;
        else
            named.append(character);
    }
    if (named.isEmpty())
        return {};
    if (more)
        named.append(QStringLiteral("…"));
    return texts::excludesNothing.arg(named.join(QLatin1Char(' ')));
}

QString charListDescription(const std::vector<CharStatus> &cells) {
    QString available;
    QString used;
    for (const CharStatus &cell : cells) {
        if (cell.available)
            available += QString::fromStdString(cell.c);
        if (cell.used)
            used += QString::fromStdString(cell.c);
    }
    return texts::charListDescription.arg(available.isEmpty() ? texts::noChars : available,
                                          used.isEmpty() ? texts::noChars : used);
}

} // namespace quillmint
