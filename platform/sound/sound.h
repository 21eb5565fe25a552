#pragma once

#include <QString>

#include <functional>

class QObject;

namespace platform {

// Where the game's sounds go. The real output plays WAV files; a test puts
// a recording fake in its place.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts the named sound file (a name without directory) and returns at
    // once, whatever the disk or the sound server does. A missing or
    // unplayable file plays the built-in default sound; a sound still
    // playing is replaced; a sound that cannot start soon is dropped.
    virtual void PlayAsync(const QString& fileName) = 0;
    // Watches whether any audio output device exists, never waiting for the
    // sound server: `told` runs in the event loop of `context`'s thread, as
    // long as `context` lives, whenever the answer changes (before the first
    // answer a device is taken to exist). A server that does not answer
    // within a fraction of a second counts as no device until it answers.
    // Replaces the watch before.
    virtual void WatchAudioOutput(QObject* context, std::function<void(bool hasOutput)> told) = 0;
    // Asks the server again for the watch: the answer it has may be old.
    virtual void RecheckAudioOutput() {}
    // Stops every sound and lets go of the sound server, waiting at most
    // `waitMs`. False when a server that does not answer still holds it.
    virtual bool Close(int /*waitMs*/) { return true; }
};

// The output in use: the real one unless a test has installed another.
SoundOutput& Sound();
// Installs an output (not owned); nullptr restores the real one.
void SetSoundOutput(SoundOutput* output);

// How long the end of the run waits for the sound output to close.
inline constexpr int kSoundCloseWaitMs = 300;
// Closes the real output if it was ever made; false as Close.
bool CloseSound(int waitMs = kSoundCloseWaitMs);
// For the end of the run, while the application object still exists and
// once everything the game writes is written. Without a real output made,
// nothing. Otherwise closes it and ends the process here with `exitStatus`,
// without the exit handlers: Qt's audio engine frees its connection to the
// server there while the server's answers to streams closed a moment before
// may still be arriving on its own thread (an abort in libpulse, about one
// exit in ten), and with a server that does not answer it would free what
// the audio thread still uses, or wait for the server for half a minute.
void EndSound(int exitStatus);

} // namespace platform
