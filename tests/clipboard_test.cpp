#include "clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quillmint {
namespace {

TEST(SecretClipboard, HoldsThePasswordAsPlainTextMarkedSecret) {
    QGuiApplication::clipboard()->clear();
    writeClipboardText("Ab3#xY9!");

    const QMimeData *content = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ab3#xY9!"));
    EXPECT_TRUE(content->hasText());
    EXPECT_EQ(content->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
}

} // namespace
} // namespace quillmint
