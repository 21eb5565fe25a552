// Loading the sound output from its module: the game goes on silent, as on a
// machine without an audio device, whenever the module cannot be used.
#include "platform/sound/sound_module.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

TEST(SoundModuleTest, theGameFindsTheBuiltModuleAndItGivesTheWavPlayer)
{
    const std::unique_ptr<platform::SoundOutput> output = platform::LoadSoundOutput(platform::SoundModulePaths());
    ASSERT_NE(output, nullptr);
    const platform::SoundOutput& made = *output;
    // typeid on a reference gives the type of the object behind it, which tells the module's
    // player from the silent output. The text of name() depends on the compiler and is usually
    // mangled, hence the search for a part of it.
    const std::string type = typeid(made).name();
    EXPECT_NE(type.find("WavSoundPlayer"), std::string::npos) << type;
}

TEST(SoundModuleTest, aModuleThatCannotBeUsedPlaysNothingAndKnowsNoDevice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notALibrary = dir.filePath(QString::fromLatin1(platform::kSoundModuleName));
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared object\n");
    file.close();
    const struct {
        const char* what;
        QStringList paths;
    } cases[] = {
        {"missing", {dir.filePath(QStringLiteral("missing/pelloway-sound.so")), QStringLiteral("no-such-module.so")}},
        {"not a shared object", {notALibrary}},
        {"a library without the entry", {QStringLiteral("libm.so.6")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<platform::SoundOutput> output = platform::LoadSoundOutput(c.paths);
        ASSERT_NE(output, nullptr);
        QObject context;
        int told = 0;
        output->WatchAudioOutput(&context, [&](bool hasOutput) {
            EXPECT_FALSE(hasOutput);
            ++told;
        });
        QCoreApplication::processEvents();
        EXPECT_EQ(told, 1) << "told no device";
        output->PlayAsync(QStringLiteral("shuffle.wav"));
    }
}

} // namespace
