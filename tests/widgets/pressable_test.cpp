// What every pressable control shares: the state layer's order, Return and Enter, the focus ring.
#include "support/ui_test_support.h"
#include "widgets/chip.h"
#include "widgets/icon_widgets.h"
#include "widgets/material_button.h"
#include "widgets/pressable.h"
#include "widgets/snack_bar.h"
#include "widgets/theme.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace quillmint {
namespace {

struct Kind {
    const char *name;
    // Makes the control inside a window of its own, which the test shows.
    std::function<Pressable *(QWidget *window)> make;
};

const Kind kKinds[] = {
    {"Chip",
     [](QWidget *window) {
         return new Chip(
             QStringLiteral("大文字"), [](bool) {}, window);
     }},
    {"MaterialButton",
     [](QWidget *window) {
         return new MaterialButton(Icon::refresh, QStringLiteral("生成"), QColor::fromRgba(theme::kTeal),
                                   window);
     }},
    {"IconButton",
     [](QWidget *window) {
         auto *button = new IconButton(Icon::checkCircle, Icon::unpublished, window);
         button->setSwitchedOn(true);
         return button;
     }},
    {"SnackBarAction",
     [](QWidget *window) {
         auto *bar = new SnackBar(Icon::info, QColor::fromRgba(theme::kBlueAccent), QStringLiteral("message"),
                                  QStringLiteral("×"), window);
         bar->resize(400, bar->heightForWidth(400));
         return qobject_cast<Pressable *>(bar->action());
     }},
};

void PrintTo(const Kind &kind, std::ostream *os) {
    *os << kind.name;
}

class PressableTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        control = GetParam().make(&window);
        ASSERT_NE(control, nullptr);
        control->adjustSize();
        elsewhere.move(0, 90);
        test::showAt(&window, 420, 120);
        window.activateWindow();
        elsewhere.setFocus(Qt::TabFocusReason);
    }
    // The control as painted on a white page, with its surroundings (a bar's action shows on the bar).
    QImage paint() const {
        QWidget *surroundings = control->parentWidget();
        QImage image(surroundings->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        surroundings->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.copy(control->geometry());
    }

    QWidget window;
    // Holds the keyboard focus until a test gives it to the control.
    QLineEdit elsewhere{&window};
    Pressable *control = nullptr;
};

TEST_P(PressableTest, ReturnAndEnterPressItLikeSpace) {
    const auto &keys = test::kPressKeys;
    for (const auto &key : keys) {
        QSignalSpy clicks(control, &QAbstractButton::clicked);
        QTest::keyClick(control, key.key, key.modifiers);
        EXPECT_EQ(clicks.count(), 1) << key.key;
    }
    QSignalSpy clicks(control, &QAbstractButton::clicked);
    QTest::keyClick(control, Qt::Key_Return, Qt::ControlModifier);
    control->setEnabled(false);
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0) << "neither Ctrl+Return nor a disabled control";
}

TEST_P(PressableTest, TheLayerShowsPressedOverFocusedOverHovered) {
    using I = Pressable::Interaction;
    control->setAttribute(Qt::WA_UnderMouse, false); // wherever the offscreen cursor happens to be
    EXPECT_EQ(control->interaction(), I::none);
    control->setAttribute(Qt::WA_UnderMouse);
    EXPECT_EQ(control->interaction(), I::hovered);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_EQ(control->interaction(), I::focused);
    control->setDown(true);
    EXPECT_EQ(control->interaction(), I::pressed);
    control->setEnabled(false);
    EXPECT_EQ(control->interaction(), I::none);

    EXPECT_EQ(Pressable::layerAlpha(I::none), 0);
    EXPECT_LT(Pressable::layerAlpha(I::none), Pressable::layerAlpha(I::hovered));
    EXPECT_LT(Pressable::layerAlpha(I::hovered), Pressable::layerAlpha(I::focused));
    EXPECT_LT(Pressable::layerAlpha(I::focused), Pressable::layerAlpha(I::pressed));
}

TEST_P(PressableTest, KeyboardFocusDrawsARing) {
    const QImage unfocused = paint();
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    const QImage focused = paint();
    // A ring in strong contrast with what lies beneath it: dark on light controls, light on the dark bar.
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            changed += qAbs(qGray(focused.pixel(x, y)) - qGray(unfocused.pixel(x, y))) > 50;
    EXPECT_GT(changed, 50);
}

TEST_P(PressableTest, AClickLeavesTheKeyboardFocusWhereItWas) {
    QSignalSpy clicks(control, &QAbstractButton::clicked);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(elsewhere.hasFocus());
    EXPECT_EQ(control->cursor().shape(), Qt::PointingHandCursor);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PressableTest, ::testing::ValuesIn(kKinds),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmint
