#pragma once

#include "widgets/pressable.h"

namespace quillmint {

// A pressable control that shows an on/off state which only its owner changes: a press emits clicked and
// changes nothing, and whoever owns the setting shows the outcome with setSwitchedOn. To assistive
// technology it is a check box, checked when on, or a radio button when it is one of exclusive choices
// (autoExclusive).
class SwitchButton : public Pressable {
    Q_OBJECT
    Q_PROPERTY(bool switchedOn READ isSwitchedOn WRITE setSwitchedOn NOTIFY switchedOnChanged)
public:
    explicit SwitchButton(QWidget *parent = nullptr);

    bool isSwitchedOn() const { return _switchedOn; }
    // Repaints and tells assistive technology, when `on` differs from what the control shows.
    void setSwitchedOn(bool on);

signals:
    void switchedOnChanged(bool on);

private:
    bool _switchedOn = false;
};

} // namespace quillmint
