#pragma once

#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace quillmint {

// A handle through which a screen asks for keyboard focus for one of its widgets. It does not own the
// widget: once the widget is gone, requests do nothing.
class FocusNode : public QObject {
    Q_OBJECT
public:
    explicit FocusNode(QObject *parent = nullptr);

    // Binds the handle to `widget`, which then takes the focus that requestFocus() asks for.
    void attach(QWidget *widget);
    void requestFocus();

private:
    QPointer<QWidget> _widget;
};

} // namespace quillmint
