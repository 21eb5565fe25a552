#pragma once

#include "platform/sound/sound.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace testing_support {

// Records the sounds the game starts instead of playing them, and answers
// the game's watch of the audio outputs when told to.
class RecordingSound : public platform::SoundOutput {
public:
    explicit RecordingSound(bool hasOutput = true) : hasOutput_(hasOutput) { platform::SetSoundOutput(this); }
    ~RecordingSound() override { platform::SetSoundOutput(nullptr); }
    void PlayAsync(const QString& fileName) override { played.append(fileName); }
    void WatchAudioOutput(QObject* context, std::function<void(bool)> told) override
    {
        ++watches;
        context_ = context;
        told_ = std::move(told);
        if (!hasOutput_) Answer(false);
    }
    void RecheckAudioOutput() override { ++rechecks; }

    // Tells the watch a new answer, in its event loop as the real output does.
    void Answer(bool hasOutput)
    {
        if (!context_) return;
        QTimer::singleShot(0, context_, [told = told_, hasOutput] { told(hasOutput); });
    }

    QStringList played;
    // How often the game started a watch of the audio outputs, and asked
    // again.
    int watches = 0;
    int rechecks = 0;

private:
    bool hasOutput_;
    QPointer<QObject> context_;
    std::function<void(bool)> told_;
};

} // namespace testing_support
