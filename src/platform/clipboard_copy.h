#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>

namespace quillmint {

// Puts a password on the clipboard as a secret (see writeSecretText) and tells, through `answered`, whether
// the program then really holds the clipboard with it.
//
// On X11, macOS and Windows the program owns the clipboard as soon as the write returns, and `answered`
// comes at once. A Wayland compositor decides later, and takes a new clipboard owner only with an input
// serial it finds recent: one from the last key, click or touch the window received, which Qt hands on with
// the write. A copy started without one (through the accessibility interface, say) can be refused
// silently, or the compositor cancels it, and a compositor with a clipboard manager of its own may even
// offer the previous text again in its place. So on Wayland a copy counts only when
// - a key, click or touch reached the program since the previous copy (so its serial is new), and
// - the compositor then announces a new clipboard content to the program while the program still owns
//   it (a cancelled write leaves the program without it).
// Anything else, or no announcement within `answerTimeout`, answers "not copied". It may call a copy that
// a lenient compositor took "not copied"; it never calls a refused one "copied".
class ClipboardCopy : public QObject {
    Q_OBJECT
public:
    using OwnsClipboard = std::function<bool()>;
    static constexpr std::chrono::milliseconds kAnswerTimeout{1500};

    // `awaitsAnswer`: whether the platform decides after the write (Wayland). `ownsClipboard` says whether
    // the program holds the clipboard now.
    explicit ClipboardCopy(QObject *parent = nullptr, bool awaitsAnswer = platformAwaitsAnswer(),
                           OwnsClipboard ownsClipboard = ownsSystemClipboard,
                           std::chrono::milliseconds answerTimeout = kAnswerTimeout);

    // Writes `text` (UTF-8); `answered` follows, at once or once the compositor has spoken. A copy still
    // waiting is given up without an answer.
    void copy(const std::string &text);
    // Counts as a key, click or touch that reached the program from the platform. The program's own
    // spontaneous input events are counted without this.
    void noteUserInput() { _inputSinceLastCopy = true; }
    bool waiting() const { return _waiting; }
    // Whether copies wait for the platform's answer; the constructor asks the platform.
    void setAwaitsAnswer(bool value) { _awaitsAnswer = value; }

    static bool platformAwaitsAnswer();
    static bool ownsSystemClipboard();

signals:
    void answered(bool copied);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onClipboardChanged();
    void finish(bool copied);

    bool _awaitsAnswer;
    OwnsClipboard _ownsClipboard;
    QTimer _answerTimer;
    bool _inputSinceLastCopy = false;
    bool _writing = false;
    bool _waiting = false;
};

} // namespace quillmint
