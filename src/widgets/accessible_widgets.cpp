#include "widgets/accessible_widgets.h"

#include "widgets/announcer.h"
#include "widgets/level_bar.h"
#include "widgets/snack_bar.h"
#include "widgets/stop_slider.h"
#include "widgets/switch_button.h"
#include "widgets/text_field_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>

namespace quillmint {
namespace {

// A switch button is a check box whose checked state only its owner sets; one of a set of exclusive
// choices (autoExclusive, among its siblings) is a radio button.
class SwitchButtonAccessible : public QAccessibleWidget {
public:
    explicit SwitchButtonAccessible(SwitchButton *button)
        : QAccessibleWidget(button, QAccessible::CheckBox) {}

    // Asked each time: the interface may be made before its owner marks the button exclusive.
    QAccessible::Role role() const override {
        return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isSwitchedOn();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override {
        if (name != toggleAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (widget()->isEnabled())
            button()->click();
    }

private:
    SwitchButton *button() const { return static_cast<SwitchButton *>(widget()); }
};

class StopSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit StopSliderAccessible(StopSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return QString::number(slider()->stopValue());
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return slider()->stopValue(); }
    // Moves to the nearest stop, as a press on the track would.
    void setCurrentValue(const QVariant &value) override { slider()->setStopValue(value.toDouble()); }
    QVariant minimumValue() const override { return slider()->valueOfStop(slider()->minimum()); }
    QVariant maximumValue() const override { return slider()->valueOfStop(slider()->maximum()); }
    QVariant minimumStepSize() const override { return slider()->valueOfStop(1) - slider()->valueOfStop(0); }

private:
    StopSlider *slider() const { return static_cast<StopSlider *>(widget()); }
};

// macOS's bridge ignores alert containers (it would read only the message label and "×" inside); a group
// it reads whole, and VoiceOver hears the bar through an announcement (SnackBarHost). On AT-SPI a
// notification is what Orca speaks as it appears: it speaks no alert that shows without taking the focus.
// The macOS branch is reviewed, not run: no Mac here.
#ifdef Q_OS_MACOS
constexpr QAccessible::Role kNotificationRole = QAccessible::Grouping;
#else
constexpr QAccessible::Role kNotificationRole = QAccessible::Notification;
#endif

bool isClass(const QString &className, const QMetaObject &metaObject) {
    return className == QLatin1String(metaObject.className());
}

QAccessibleInterface *createInterface(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *button = qobject_cast<SwitchButton *>(widget))
        return new SwitchButtonAccessible(button);
    if (isClass(className, StopSlider::staticMetaObject))
        return new StopSliderAccessible(static_cast<StopSlider *>(widget));
    if (isClass(className, SnackBar::staticMetaObject) || isClass(className, Announcer::staticMetaObject))
        return new QAccessibleWidget(widget, kNotificationRole);
    if (isClass(className, LevelBar::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::ProgressBar);
    if (isClass(className, QLineEdit::staticMetaObject))
        return new TextFieldAccessible(static_cast<QLineEdit *>(widget));
    return nullptr;
}

// What a text field tells of its caret and its selection reaches assistive technology only while the field
// has the focus and is where the focus was last reported. Qt reports the caret that a new text moves in a
// field without the focus, the selection a field makes as the focus comes in, before it reports the focus,
// and the selection it drops as the focus leaves, after the focus has gone. Orca takes the first for a silent
// move of the focus (and then says nothing when the focus comes), speaks the second before the field itself
// (so the text twice) and the third as "Text unselected".
//
// The filter is one link of QAccessible's chain of update handlers: it passes what it keeps to the handler
// it replaced. At the end of the chain, though, the platform's bridge is no handler that can be called:
// QAccessible hands an event to it only from updateAccessibility() with no handler installed (the bridge
// itself is reached through Qt's private platform integration). So to pass an event on there, the filter
// takes the whole chain out for that call and puts back exactly what it took: a handler installed after
// this one stays in place, and events that the bridge raises while it handles this one reach it unfiltered
// (none that this filter holds back: the bridge raises no caret or selection events).
QAccessible::UpdateHandler previousUpdateHandler = nullptr;
QPointer<QObject> reportedFocus;

void passToBridge(QAccessibleEvent *event) {
    const QAccessible::UpdateHandler chain = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(chain);
}

void passOnTextEventsOfTheFocus(QAccessibleEvent *event) {
    QObject *object = event->object();
    if (event->type() == QAccessible::Focus)
        reportedFocus = object;
    const bool caretOrSelection =
        event->type() == QAccessible::TextCaretMoved || event->type() == QAccessible::TextSelectionChanged;
    if (caretOrSelection) {
        auto *field = qobject_cast<QLineEdit *>(object);
        if (field && (field != reportedFocus || !field->hasFocus()))
            return;
    }
    if (previousUpdateHandler)
        previousUpdateHandler(event);
    else
        passToBridge(event);
}

} // namespace

void notifyCheckedChanged(QObject *button) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

void installAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        previousUpdateHandler = QAccessible::installUpdateHandler(passOnTextEventsOfTheFocus);
        return true;
    }();
    (void)installed;
}

} // namespace quillmint
