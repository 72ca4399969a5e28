#pragma once

// Helpers shared by the UI test suites.

#include "password_generator.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

namespace quillmint::test {

// Writes `widget`'s window as <name>.png into the folder named by QUILLMINT_SCREENSHOT_DIR, if set.
void saveScreenshot(QWidget *widget, const QString &name);

// `widget` rendered into an image at 1:1 scale.
QImage render(QWidget *widget);

// Shows `window` at `width` x `height` and waits until it is exposed and laid out.
void showAt(QWidget *window, int width, int height);

// Finds the child `name` of type T below `root`; fails the test (returns nullptr) if there is none.
template <typename T> T *child(const QObject *root, const QString &name) { return root->findChild<T *>(name); }

// A random source factory that hands out secure sources until told to fail, then nullptr, which makes
// every generation fail as if no secure source could be had.
struct SwitchableRandom {
    std::shared_ptr<std::atomic<bool>> failing = std::make_shared<std::atomic<bool>>(false);
    RandomSourceFactory factory() const;
    void setFailing(bool value) const { failing->store(value); }
};

// Whether two colours are within `tolerance` per channel.
bool near(const QColor &a, const QColor &b, int tolerance = 2);

} // namespace quillmint::test
