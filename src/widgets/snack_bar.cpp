#include "snack_bar.h"

#include "icon_widgets.h"
#include "pressable.h"

#include <QLabel>
#include <QPainter>
#include <QTextLayout>

namespace quillmint {
namespace {

constexpr int kPaddingStart = 16;
constexpr int kPaddingEnd = 8;
constexpr int kPaddingVertical = 14;
constexpr int kIconSize = 24;
constexpr int kIconGap = 4;
constexpr int kActionGap = 8;
constexpr qreal kRadius = 4;

// The flat text button of the bar's action.
class ActionButton : public Pressable {
public:
    explicit ActionButton(const QString &label, QWidget *parent)
        : Pressable(parent) {
        setText(label);
        setFocusRingColor(QColor::fromRgba(theme::kOnSnackBar));
        QFont bigger = font();
        bigger.setPixelSize(20);
        setFont(bigger);
    }
    QSize sizeHint() const override {
        return {qMax(kMinimumTouchTarget, fontMetrics().horizontalAdvance(text()) + 16), 36};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = QColor::fromRgba(theme::kSnackBarAction);
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter, text());
        paintInteraction(painter, rect(), kRadius, color);
    }
};

} // namespace

SnackBar::SnackBar(Icon icon, const QColor &iconColor, const QString &message, QWidget *parent)
    : QWidget(parent)
    , _message(message)
    , _icon(new IconView(icon, iconColor, kIconSize, this))
    , _action(new ActionButton(QStringLiteral("×"), this))
    , _text(new QLabel(this)) {
    // The message is a label of its own so that every screen reader finds it as text, including those
    // that skip an alert container and read only what lies inside it.
    _text->setObjectName(QStringLiteral("snackBarMessage"));
    _text->setAccessibleName(message);
    _text->setTextFormat(Qt::PlainText);
    _text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette textPalette = _text->palette();
    textPalette.setColor(QPalette::WindowText, QColor::fromRgba(theme::kOnSnackBar));
    _text->setPalette(textPalette);
    _icon->setObjectName(QStringLiteral("snackBarIcon"));
    _action->setObjectName(QStringLiteral("snackBarAction"));
    setAccessibleName(message);
    connect(_action, &QAbstractButton::clicked, this, &SnackBar::dismissRequested);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

Icon SnackBar::icon() const {
    return _icon->icon();
}
QColor SnackBar::iconColor() const {
    return _icon->color();
}

int SnackBar::lineHeight() const {
    return fontMetrics().lineSpacing();
}

int SnackBar::messageWidth(int barWidth) const {
    return qMax(1, barWidth - kPaddingStart - kIconSize - kIconGap - kActionGap -
                       _action->sizeHint().width() - kPaddingEnd);
}

QStringList SnackBar::displayedLines() const {
    return clampLines(_message, font(), messageWidth(width()), kMaxLines);
}

int SnackBar::heightForWidth(int width) const {
    const auto lines = clampLines(_message, font(), messageWidth(width), kMaxLines).size();
    return qMax<int>(kMinimumHeight, static_cast<int>(lines) * lineHeight() + 2 * kPaddingVertical);
}

QSize SnackBar::sizeHint() const {
    return {400, heightForWidth(400)};
}

QStringList SnackBar::clampLines(const QString &text, const QFont &font, int width, int maxLines) {
    QStringList lines;
    // QTextLayout breaks lines at line separators, not at '\n'.
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last line that may be shown takes the rest of the text, elided if it does not fit.
            QString rest = laid.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << laid.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    return lines;
}

void SnackBar::resizeEvent(QResizeEvent *) {
    _icon->move(kPaddingStart, (height() - kIconSize) / 2);
    const QSize actionSize = _action->sizeHint();
    _action->setGeometry(width() - kPaddingEnd - actionSize.width(), (height() - actionSize.height()) / 2,
                         actionSize.width(), actionSize.height());
    const QStringList lines = displayedLines();
    const int textHeight = static_cast<int>(lines.size()) * lineHeight();
    _text->setGeometry(kPaddingStart + kIconSize + kIconGap,
                       qMax(kPaddingVertical, (height() - textHeight) / 2), messageWidth(width()),
                       textHeight);
    _text->setText(lines.join(QLatin1Char('\n')));
}

void SnackBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme::kSnackBarBackground));
}

} // namespace quillmint
