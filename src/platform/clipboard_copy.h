#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace quillmint {

// Puts a password on the clipboard as a secret (see writeSecretText) and tells, through `answered`, whether
// the clipboard then really holds it.
//
// On X11, macOS and Windows the program owns the clipboard as soon as the write returns, and `answered`
// comes at once. A Wayland compositor decides later: it may take the write, refuse it silently, or cancel
// it, and a compositor with a clipboard manager of its own may even offer the previous text again in its
// place. Some compositors take a new clipboard owner only with an input serial they find recent (one from
// the last key, click or touch the window received, which Qt hands on with the write); others only ask
// that the window has the keyboard focus. And while the program owns the clipboard, Qt answers every
// question about it with the program's own content, whatever the compositor did. So on Wayland `answered`
// waits until the compositor announces a new clipboard content to the program while the program still owns
// it (a cancelled write leaves the program without it), and then says "copied" when the content the
// compositor now offers is the program's own, every type it wrote and exactly the bytes of its text, as read
// back from the compositor (see WaylandClipboardReader). Where the offer cannot be read back, a key, click or
// touch that reached the program since the previous copy stands in for it (its serial is new, so the
// compositor took the write, whatever it checks), and a copy without one is refused at once.
// Anything else, or no announcement within `answerTimeout`, answers "not copied".
class ClipboardCopy : public QObject {
    Q_OBJECT
public:
    // What the copy asks of the system. Tests give their own.
    struct Platform {
        // Whether the platform decides after the write (Wayland).
        bool awaitsAnswer = false;
        // Whether the program holds the clipboard now.
        std::function<bool()> ownsClipboard;
        // Reads back the text the platform now offers as the clipboard, at most the number of bytes asked
        // for, and answers with it; with nothing when the offer lacks one of the types the program writes
        // (another program's, told by its types alone) or cannot be read. Null where the platform gives no
        // way to read it back.
        std::function<void(std::size_t maxBytes, std::function<void(std::optional<std::span<const char>>)>)>
            readOffer;

        // The running program's: Wayland or not, as Qt runs.
        static Platform system();
    };

    static constexpr std::chrono::milliseconds kAnswerTimeout{1500};

    explicit ClipboardCopy(QObject *parent = nullptr, Platform platform = Platform::system(),
                           std::chrono::milliseconds answerTimeout = kAnswerTimeout);
    ~ClipboardCopy() override;

    // Writes `text` (UTF-8); `answered` follows, at once or once the compositor has spoken. A copy still
    // waiting is given up without an answer.
    void copy(const std::string &text);
    bool waiting() const { return _waiting; }

signals:
    void answered(bool copied);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onClipboardChanged();
    void finish(bool copied);
    void forgetWritten();

    Platform _platform;
    QTimer _answerTimer;
    bool _inputSinceLastCopy = false;
    // Whether the copy waiting had a key, click or touch of its own.
    bool _freshInput = false;
    bool _writing = false;
    bool _waiting = false;
    // What the copy waiting wrote, to compare with what is read back; wiped once it is answered.
    std::string _written;
    // Counts the copies, so that an answer read back for an earlier one is dropped.
    unsigned _copyNumber = 0;
};

} // namespace quillmint
