/*
 * Reports audio output as present when Qt lists at least one output device.
 */
#include "sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace platform {

void WavSoundPlayer::PlayAsync(const QString&) {}

bool WavSoundPlayer::HasAudioOutput() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace platform
