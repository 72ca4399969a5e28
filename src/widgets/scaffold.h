#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QScrollArea;
QT_END_NAMESPACE

namespace quillmint {

// The window's frame: an app bar with the title along the top, the scrolling body below it, and the app
// bar's shadow laid over the top of the body. Nothing narrower than the body's content at its narrowest,
// with room for a scroll bar, so that nothing is cut off at the right edge.
class Scaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAppBarHeight = 56;

    // Takes `body` as its child.
    Scaffold(const QString &title, QScrollArea *body, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_appBar;
    QScrollArea *_body;
    QWidget *_shadow;
};

} // namespace quillmint
