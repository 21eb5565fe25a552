#include "platform/sound/sound.h"

#include "platform/sound/sound_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtDebug>

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

SoundOutput* installed = nullptr;
// The real output once made; kept to the end of the process.
SoundOutput* real = nullptr;

// What the game has when the sound module cannot be used.
class NoSoundOutput final : public SoundOutput {
public:
    void PlayAsync(const QString&) override {}
    void WatchAudioOutput(QObject* context, std::function<void(bool)> told) override
    {
        QTimer::singleShot(0, context, [told] { told(false); });
    }
};

// The folders the dynamic linker searches for the program's own libraries:
// its run path first (which the build sets to the build tree and installing
// clears), then the usual ones. Asked of the linker rather than left to a bare
// dlopen, which a sanitizer's wrapper would make search from its own library.
QStringList LibrarySearchFolders()
{
    QStringList folders;
    void* self = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size;
    if (!self || dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0) return folders;
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    info->dls_size = size.dls_size;
    info->dls_cnt = size.dls_cnt;
    if (dlinfo(self, RTLD_DI_SERINFO, info) != 0) return folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i)
        folders << QFile::decodeName(info->dls_serpath[i].dls_name);
    return folders;
}

} // namespace

QStringList SoundModulePaths()
{
    const QString name = QString::fromLatin1(kSoundModuleName);
    QStringList paths;
    if (QCoreApplication::instance()) paths << QDir(QCoreApplication::applicationDirPath()).filePath(name);
    for (const QString& folder : LibrarySearchFolders())
        paths << QDir(folder).filePath(name);
    return paths;
}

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
    static const std::unique_ptr<SoundOutput> output = LoadSoundOutput(SoundModulePaths());
    real = output.get();
    return *output;
}

bool CloseSound(int waitMs)
{
    return !real || real->Close(waitMs);
}

void EndSound(int exitStatus)
{
    if (!real) return;
    real->Close(kSoundCloseWaitMs);
    std::fflush(nullptr);
    _exit(exitStatus);
}

void SetSoundOutput(SoundOutput* output)
{
    installed = output;
}

} // namespace platform
