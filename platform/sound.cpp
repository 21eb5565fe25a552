#include "sound.h"

#include "sound_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtDebug>

#include <dlfcn.h>

namespace platform {
namespace {

SoundOutput* installed = nullptr;

// What the game has when the sound module cannot be used.
class NoSoundOutput final : public SoundOutput {
public:
    void PlayAsync(const QString&) override {}
    bool HasAudioOutput() const override { return false; }
};

// Beside the executable (where it is installed), then on the run path (the
// build tree).
QStringList ModulePaths()
{
    QStringList paths;
    if (QCoreApplication::instance())
        paths << QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kSoundModuleName));
    paths << QString::fromLatin1(kSoundModuleName);
    return paths;
}

} // namespace

std::unique_ptr<SoundOutput> LoadSoundOutput(const QStringList& paths)
{
    QString failures;
    for (const QString& path : paths) {
        const QByteArray file = QFile::encodeName(path);
        if (path.contains(QLatin1Char('/')) && !QFile::exists(path)) continue;
        void* module = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failures += QString::fromLocal8Bit(dlerror()) + QLatin1Char('\n');
            continue;
        }
        using Create = SoundOutput* (*)();
        if (auto create = reinterpret_cast<Create>(dlsym(module, kSoundModuleEntry))) {
            if (SoundOutput* output = create()) return std::unique_ptr<SoundOutput>(output);
        }
        failures += path + QStringLiteral(": no sound output in this module\n");
        dlclose(module);
    }
    qWarning().noquote() << "pelloway: sounds are off, the sound module cannot be used:\n" +
                                (failures.isEmpty()
                                     ? QString::fromLatin1(kSoundModuleName) + QStringLiteral(" not found")
                                     : failures.trimmed());
    return std::make_unique<NoSoundOutput>();
}

SoundOutput& Sound()
{
    if (installed) return *installed;
    // Loaded at the first use and kept to the end; the module is never
    // unloaded, so the output's code is still there when it is destroyed.
    static const std::unique_ptr<SoundOutput> output = LoadSoundOutput(ModulePaths());
    return *output;
}

void SetSoundOutput(SoundOutput* output)
{
    installed = output;
}

} // namespace platform
