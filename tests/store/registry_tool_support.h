#pragma once

// Runs pelloway-registry as a process on real store files.
#include "tests/store/registry_test_support.h"

#include "store/score_store.h"

#include <QProcess>
#include <QStringList>

#include <memory>

namespace registry_test {

// The line that opens the game's key in a .reg file.
constexpr char kKeyLine[] = "[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]";

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool, or `program` (a shell that runs it).
inline ToolRun RunTool(const QStringList& arguments, const QProcessEnvironment& environment = {},
                       const QString& program = QStringLiteral(REGISTRY_TOOL))
{
    QProcess tool;
    if (!environment.isEmpty()) tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(120000)) return {};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
}

// A fresh folder per test; the store of each test is Path().
class RegistryToolTest : public TempStoreTest {
protected:
    std::unique_ptr<store::TRegistry> OpenApplicationKey(const QString& path)
    {
        auto registry = NewRegistry(path);
        EXPECT_TRUE(registry->OpenKey(store::ScoreStore::kApplicationKey, true));
        return registry;
    }
    void Fill(const QString& path, const QList<store::TRegistry::Value>& values)
    {
        const auto registry = OpenApplicationKey(path);
        for (const auto& value : values)
            registry->WriteValue(value.name, value.type, value.data);
    }
    QList<store::TRegistry::Value> ValuesOf(const QString& path) { return OpenApplicationKey(path)->Values(); }
    // A .reg file named `name` in the test's folder that sets Pay1 to 2.
    QString WritePayFile(const QString& name)
    {
        const QString file = Path(name);
        WriteBytes(file, "REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\n\"Pay1\"=dword:00000002\n");
        return file;
    }
    // Runs "export" on `store`, or "import" of `file` into it.
    static ToolRun RunCommandOnStore(const QString& store, const QString& command, const QString& file)
    {
        QStringList arguments = {QStringLiteral("--database"), store, command};
        if (command == QLatin1String("import")) arguments.append(file);
        return RunTool(arguments);
    }

    static void ExpectSameValues(const QList<store::TRegistry::Value>& actual,
                                 const QList<store::TRegistry::Value>& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (qsizetype i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].name, expected[i].name);
            EXPECT_EQ(actual[i].type, expected[i].type) << expected[i].name.toStdString();
            EXPECT_EQ(actual[i].data.toHex().toStdString(), expected[i].data.toHex().toStdString())
                << expected[i].name.toStdString();
        }
    }
};

} // namespace registry_test
