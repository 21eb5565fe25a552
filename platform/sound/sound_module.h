#pragma once

#include "platform/sound/sound.h"

#include <QStringList>

#include <memory>

namespace platform {

// The module's file name and the function it exports, which returns a new
// output that the caller owns.
inline constexpr const char* kSoundModuleName = "pelloway-sound.so";
inline constexpr const char* kSoundModuleEntry = "pelloway_create_sound_output";

// Where the game looks for the module: beside the executable (where it is
// installed), then in the folders the dynamic linker searches for the
// program's libraries (its run path is the build tree).
QStringList SoundModulePaths();

// Loads the first of `paths` that opens (a bare file name is searched for as
// dlopen searches) and returns the output it makes. A module that is
// missing, does not load (a library of its own missing) or lacks the entry
// gives an output that plays nothing and knows no device, so the game goes on
// silent, as on a machine without sound. A loaded module stays loaded.
std::unique_ptr<SoundOutput> LoadSoundOutput(const QStringList& paths);

} // namespace platform

extern "C" platform::SoundOutput* pelloway_create_sound_output();
