#pragma once

#include "widgets/icon.h"

#include <QWidget>

#include <chrono>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QAction;
class QLabel;
QT_END_NAMESPACE

namespace quillmint {

class IconView;

// A notification bar: icon, message and the dismissing action, on the dark bar colour. It does not
// place or time itself; SnackBarHost does. Its message wraps over at most kMaxLines lines. The action's
// button shows what its QAction holds: the icon text on the button, the text for assistive technology
// and the tooltip.
class SnackBar : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDuration{2000};
    static constexpr int kMaxLines = 10;
    static constexpr int kMinimumHeight = 48;

    // `actionLabel` is the dismissing action's icon text, "×" in this program.
    SnackBar(Icon icon, const QColor &iconColor, const QString &message, const QString &actionLabel,
             QWidget *parent = nullptr);

    QString message() const { return _message; }
    Icon icon() const;
    QColor iconColor() const;
    // The dismissing action, and the button that shows it.
    QAction *dismissAction() const { return _dismissAction; }
    QAbstractButton *action() const { return _action; }
    // The lines the message is shown in at the bar's current width.
    QStringList displayedLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // `text` laid out in lines no wider than `width`; past `maxLines` the last line ends in an ellipsis.
    static QStringList clampLines(const QString &text, const QFont &font, int width, int maxLines);

signals:
    // The action was pressed.
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int messageWidth(int barWidth) const;
    int lineHeight() const;

    QString _message;
    IconView *_icon;
    QAction *_dismissAction;
    QAbstractButton *_action;
    QLabel *_text;
};

} // namespace quillmint
