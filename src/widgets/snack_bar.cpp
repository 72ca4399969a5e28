#include "widgets/snack_bar.h"

#include "widgets/icon_widgets.h"
#include "widgets/pressable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

namespace quillmint {
namespace {

constexpr int kPaddingStart = 16;
constexpr int kPaddingEnd = 8;
constexpr int kPaddingVertical = 14;
constexpr int kIconGap = 4;
constexpr int kActionGap = 8;
// The action's label, larger than the message so that "×" reads well, and its button around it.
constexpr int kActionPixelSize = 20;
constexpr int kActionPaddingHorizontal = 8;
constexpr int kActionHeight = 36;
// The width a bar asks for when nothing places it.
constexpr int kPreferredWidth = 400;

// The flat text button of the bar's action, which follows `action` as a QToolButton follows its default
// action: it shows the action's icon text, is named after its text and pressing it triggers it.
class ActionButton : public Pressable {
public:
    ActionButton(QAction *action, QWidget *parent)
        : Pressable(parent) {
        setFocusRingColor(QColor::fromRgba(theme::kOnSnackBar));
        QFont bigger = font();
        bigger.setPixelSize(kActionPixelSize);
        setFont(bigger);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        showAction(action);
        connect(action, &QAction::changed, this, [this, action] { showAction(action); });
        connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
    }
    QSize sizeHint() const override {
        return {
            qMax(kMinimumTouchTarget, fontMetrics().horizontalAdvance(text()) + 2 * kActionPaddingHorizontal),
            kActionHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = QColor::fromRgba(theme::kSnackBarAction);
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter, text());
        paintInteraction(painter, rect(), theme::kCornerRadius, color);
    }

private:
    void showAction(const QAction *action) {
        setText(action->iconText());
        setAccessibleName(action->text());
        setToolTip(action->toolTip());
        updateGeometry();
    }
};

} // namespace

SnackBar::SnackBar(Icon icon, const QColor &iconColor, const QString &message, const QString &actionLabel,
                   QWidget *parent)
    : QWidget(parent)
    , _message(message)
    , _icon(new IconView(icon, iconColor, kStandardIconSize, this))
    , _dismissAction(new QAction(this))
    , _action(new ActionButton(_dismissAction, this))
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
    _dismissAction->setIconText(actionLabel);
    setAccessibleName(message);
    connect(_dismissAction, &QAction::triggered, this, &SnackBar::dismissRequested);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // The message takes the width the icon and the action leave, exactly messageWidth(); its lines are set
    // for that width on every resize.
    _text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPaddingStart, kPaddingVertical, kPaddingEnd, kPaddingVertical);
    row->setSpacing(0);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    row->addSpacing(kIconGap);
    row->addWidget(_text, 1, Qt::AlignVCenter);
    row->addSpacing(kActionGap);
    row->addWidget(_action, 0, Qt::AlignVCenter);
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
    return qMax(1, barWidth - kPaddingStart - kStandardIconSize - kIconGap - kActionGap -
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
    return {kPreferredWidth, heightForWidth(kPreferredWidth)};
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

void SnackBar::resizeEvent(QResizeEvent *event) {
    const QStringList lines = displayedLines();
    _text->setFixedHeight(static_cast<int>(lines.size()) * lineHeight());
    _text->setText(lines.join(QLatin1Char('\n')));
    QWidget::resizeEvent(event);
}

void SnackBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme::kSnackBarBackground));
}

} // namespace quillmint
