#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

// Whether the sound server lists an audio output, asked on the audio thread
// (AudioThread) and told on the thread of the watch's parent, which never
// waits for it. A question left unanswered for kAnswerWaitMs counts as no
// output; its answer, when it comes, is told too. The server is asked
// itself (PulseListsASink): Qt 6.4 sends no news of outputs added or gone,
// and from Qt 6.8 on its list keeps an output that has gone. A change is
// heard when asked again.
class OutputWatch final : public QObject {
public:
    // A server answers in a few milliseconds; one that is stopped or hung
    // never does.
    static constexpr int kAnswerWaitMs = 400;
    // How long the audio thread waits for the server's answer, late ones
    // included; one that has not come by then is no output.
    static constexpr int kServerWaitMs = 5000;

    // `told` hears each answer that differs from the one before; before the
    // first, an output is taken to exist. Asks at once.
    OutputWatch(QObject* parent, std::function<void(bool hasOutput)> told);

    // Asks the server again; a question still out is asked again once it
    // is answered.
    void Ask();
    // The latest answer (true before the first), and whether a question is
    // out.
    bool HasOutput() const { return latest_; }
    bool Asking() const { return asking_; }

private:
    void Answered(bool hasOutput);
    void Tell(bool hasOutput);

    std::function<void(bool)> told_;
    QTimer unanswered_;
    bool asking_ = false;
    bool askAgain_ = false;
    bool latest_ = true;
};

} // namespace platform
