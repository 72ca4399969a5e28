#include "widgets/switch_button.h"

#include "widgets/accessible_widgets.h"

namespace quillmint {

SwitchButton::SwitchButton(QWidget *parent)
    : Pressable(parent) {}

void SwitchButton::setSwitchedOn(bool on) {
    if (_switchedOn == on)
        return;
    _switchedOn = on;
    update();
    emit switchedOnChanged(on);
    notifyCheckedChanged(this);
}

} // namespace quillmint
