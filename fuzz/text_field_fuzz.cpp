// Drives the accessible text interface of both fields of the real window with a sequence of requests
// decoded from arbitrary bytes, as an assistive client could send them: queries, caret and selection
// moves, edits and character extents, with any 32-bit offsets, and changes made as users make them in
// between (typing, paste, presets, generation). After every request the password field shows the
// generator's password, and a request made of the password field, or of the disabled exclusion field, has
// edited neither field: not even for a moment, since a redraw would put the text back at once. Built as a
// libFuzzer target (`make fuzz`), where a watchdog also ends the run when one request takes longer than its
// budget, and, with a small main that replays stored inputs, as an ordinary test.

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "screen/home_page.h"
#include "screen/my_app.h"
#include "screen/screen_texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef QUILLMINT_FUZZ_WATCHDOG
#include <atomic>
#include <chrono>
#include <thread>
#endif

namespace {

using quillmint::MyHomePage;

#ifdef QUILLMINT_FUZZ_WATCHDOG
// Ends the run when one request has taken longer than the budget: a request must answer at once, and the
// slowest that pass take a fraction of a second under the sanitizers. A watchdog rather than a limit per
// input, which would also count the requests before the slow one.
class Watchdog {
public:
    static constexpr auto kBudget = std::chrono::seconds(10);
    Watchdog()
        : _thread([this] { watch(); }) {
        _thread.detach();
    }
    void begin(const char *request) {
        _request.store(request);
        _started.store(now());
    }
    void end() { _started.store(0); }

private:
    static std::int64_t now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void watch() {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::int64_t started = _started.load();
            if (started != 0 && now() - started > std::chrono::milliseconds(kBudget).count()) {
                std::fprintf(stderr, "request over its budget of %lld s: %s\n",
                             static_cast<long long>(kBudget.count()), _request.load());
                std::abort();
            }
        }
    }
    std::atomic<std::int64_t> _started{0};
    std::atomic<const char *> _request{""};
    std::thread _thread;
};
#else
class Watchdog {
public:
    void begin(const char *) {}
    void end() {}
};
#endif

// An offset as a client may send it: mostly near the text or one Qt gives a meaning, else any 32 bits.
int decodeOffset(FuzzInput &input, int length) {
    const std::uint8_t kind = input.byte();
    const std::array<int, 12> special = {
        -1, -2, -3, 0, length, length + 1, INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 16, INT_MAX / 2, -length};
    if (kind < 128)
        return kind % (length + 2);
    if (kind < 224)
        return special[kind % special.size()];
    return input.raw32();
}

// A text as a client may insert it or a user paste it: a few bytes taken as UTF-8, or a long repetition.
QString decodeText(FuzzInput &input) {
    const std::uint8_t size = input.byte();
    if (size < 248)
        return QString::fromStdString(input.bytes(size % 24));
    const QString piece = QString::fromStdString(input.bytes(1 + input.byte() % 8));
    return piece.repeated(500 * (1 + input.byte() % 80)).left(40000); // a paste of up to 40,000
}

QAccessible::TextBoundaryType decodeBoundary(FuzzInput &input) {
    return static_cast<QAccessible::TextBoundaryType>(input.byte() % (QAccessible::NoBoundary + 1));
}

struct Window {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<MyHomePage> page;
    QLineEdit *password = nullptr;
    QLineEdit *excludes = nullptr;
    // The textChanged signals of each field since the count was last reset.
    int passwordChanges = 0;
    int excludesChanges = 0;
    Watchdog watchdog;

    QAbstractButton *button(const char *name) const {
        auto *found = page->findChild<QAbstractButton *>(QString::fromLatin1(name));
        CHECK(found != nullptr);
        return found;
    }
};

Window &window() {
    static Window *made = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "text_field_fuzz";
        static char *argv[] = {name, nullptr};
        auto *w = new Window;
        w->app = std::make_unique<QApplication>(argc, argv);
        quillmint::MyApp::configure();
        w->page = std::make_unique<MyHomePage>(quillmint::texts::title);
        w->page->resize(1000, 800);
        w->page->show();
        w->password = w->page->findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
        w->excludes = w->page->findChild<QLineEdit *>(QStringLiteral("excludesEdit"));
        CHECK(w->password && w->excludes);
        QObject::connect(w->password, &QLineEdit::textChanged, [w] { ++w->passwordChanges; });
        QObject::connect(w->excludes, &QLineEdit::textChanged, [w] { ++w->excludesChanges; });
        return w;
    }();
    return *made;
}

QString generatorPassword(const MyHomePage &page) {
    return QString::fromStdString(page.generator().password());
}

// The extents of a range as Qt's AT-SPI bridge computes them for GetRangeExtents: one characterRect() per
// offset from the start to the end, united. The bridge walks to whatever end a client sends; here the walk
// stops one past the text, where every further offset answers the same empty rectangle.
QRect rangeExtents(QAccessibleTextInterface *text, int start, int end) {
    if (end == -1)
        end = text->characterCount();
    end = std::min(end, text->characterCount() + 1);
    if (end <= start)
        return {};
    QRect rect = text->characterRect(start);
    for (int i = std::max(start, -2) + 1; i <= end; ++i)
        rect |= text->characterRect(i);
    return rect;
}

// One request of the interface of `field`.
void request(FuzzInput &input, QLineEdit *field) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    CHECK(accessible && accessible->textInterface());
    QAccessibleTextInterface *text = accessible->textInterface();
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    CHECK(editable != nullptr);
    const int length = text->characterCount();
    const int a = decodeOffset(input, length);
    const int b = decodeOffset(input, length);
    int start = 0;
    int end = 0;
    switch (input.byte() % 14) {
    case 0: {
        const QString part = text->text(a, b);
        CHECK(part.size() <= length);
        return;
    }
    case 1: {
        const QAccessible::TextBoundaryType boundary = decodeBoundary(input);
        const int which = input.byte() % 3;
        const QString part = which == 0   ? text->textAtOffset(a, boundary, &start, &end)
                             : which == 1 ? text->textBeforeOffset(a, boundary, &start, &end)
                                          : text->textAfterOffset(a, boundary, &start, &end);
        CHECK((start == -1 && end == -1) || (0 <= start && start <= end && end <= length));
        CHECK(part.size() == (start < 0 ? 0 : end - start));
        return;
    }
    case 2:
        (void)text->characterRect(a);
        return;
    case 3:
        (void)rangeExtents(text, a, b);
        return;
    case 4:
        text->setSelection(input.byte() % 2, a, b);
        text->selection(0, &start, &end);
        CHECK(0 <= start && start <= end && end <= length);
        return;
    case 5:
        if (input.byte() & 1)
            text->addSelection(a, b);
        else
            text->removeSelection(input.byte() % 2);
        return;
    case 6:
        text->setCursorPosition(a);
        CHECK(0 <= text->cursorPosition() && text->cursorPosition() <= length);
        return;
    case 7:
        text->attributes(a, &start, &end);
        CHECK((start == -1 && end == -1) || (start == 0 && end == length));
        return;
    case 8:
        (void)text->offsetAtPoint(field->mapToGlobal(QPoint(a % 4096, b % 256)));
        return;
    case 9:
        text->scrollToSubstring(a, b);
        return;
    case 10:
        if (editable)
            editable->deleteText(a, b);
        return;
    case 11:
        if (editable)
            editable->insertText(a, decodeText(input));
        return;
    case 12:
        if (editable)
            editable->replaceText(a, b, decodeText(input));
        return;
    default:
        // Qt's bridge edits through the value text where no editable text is offered.
        accessible->setText(QAccessible::Value, decodeText(input));
        return;
    }
}

// A change as a user makes it between two requests.
void userChange(FuzzInput &input, Window &w) {
    switch (input.byte() % 5) {
    case 0:
        w.button(input.byte() & 1 ? "customToggle" : "std64Toggle")->click();
        break;
    case 1:
        w.button("generateButton")->click();
        break;
    case 2:
        // Typed, or pasted over a selection, as the field's own editing does.
        if (w.excludes->isEnabled()) {
            w.excludes->setSelection(0, input.byte() % (static_cast<int>(w.excludes->text().size()) + 1));
            w.excludes->insert(decodeText(input));
        }
        break;
    case 3:
        w.excludes->setCursorPosition(input.byte() % (static_cast<int>(w.excludes->text().size()) + 1));
        break;
    default:
        // Lets queued work run (repaints that scroll the fields among it): the end of one request.
        QApplication::processEvents();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Window &w = window();
    // Every input starts from the reset settings, the exclusion field disabled under the standard preset.
    w.button("resetButton")->click();
    QApplication::processEvents();

    FuzzInput input(data, size);
    for (int step = 0; step < 64 && !input.done(); ++step) {
        if (input.byte() % 4 == 0) {
            userChange(input, w);
            CHECK(w.password->text() == generatorPassword(*w.page));
            continue;
        }
        QLineEdit *field = input.byte() & 1 ? w.password : w.excludes;
        // Neither the read-only password field nor the disabled exclusion field takes an edit.
        const bool takesNoEdit = field == w.password || !field->isEnabled();
        const QString password = w.password->text();
        const std::string excludes = w.page->generator().excludes();
        w.passwordChanges = w.excludesChanges = 0;
        w.watchdog.begin(field == w.password ? "a request of the password field"
                                             : "a request of the exclusion field");
        request(input, field);
        w.watchdog.end();
        CHECK(w.password->text() == generatorPassword(*w.page));
        if (takesNoEdit) {
            CHECK(w.passwordChanges == 0 && w.excludesChanges == 0);
            CHECK(w.password->text() == password);
            CHECK(w.page->generator().excludes() == excludes);
        }
        CHECK(w.excludes->text().toStdString() == w.page->generator().excludes());
    }
    return 0;
}
