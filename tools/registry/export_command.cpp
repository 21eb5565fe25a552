// pelloway-registry export: the game's key as registry editor text.
#include "tools/registry/commands.h"
#include "tools/registry/file_output.h"
#include "tools/registry/game_key.h"
#include "tools/registry/output_guard.h"
#include "tools/registry/reg_format.h"
#include "tools/registry/tool_error.h"

#include "store/registry.h"
#include "store/score_store.h"
#include "store/store_folder.h"

#include <csignal>
#include <cstdio>

namespace regfile {

int Export(const Options& options)
{
    // Exporting must not make a store that is not there.
    if (!store::AnythingAt(options.database)) {
        PrintError(QStringLiteral("there is no store at %1 (the game has saved nothing yet)").arg(options.database));
        return kExitFailure;
    }
    const QString output = options.UsesStandardStream() ? QString() : options.file;
    if (const QString refused =
            RefusedOutput(output, output.isEmpty() ? QStringLiteral("the standard output") : output, options.database);
        !refused.isEmpty()) {
        PrintError(refused);
        return kExitFailure;
    }
    store::TRegistry registry(options.database);
    registry.SetReadOnly();
    registry.SetRootKey(store::HKEY_USERS);
    // A store that cannot be read says why; only a key really absent is
    // "no key".
    bool opened = false;
    try {
        opened = store::ScoreStore(registry).OpenApplicationKey();
    } catch (const store::ERegistryException& error) {
        PrintError(error.OneLine());
        return kExitFailure;
    }
    if (!opened) {
        const QString problem = registry.StoreProblem();
        PrintError(problem.isEmpty()
                       ? QStringLiteral("the store %1 has no key %2").arg(options.database, ApplicationKeyPath())
                       : problem);
        return kExitFailure;
    }
    QList<regfile::Value> values;
    try {
        for (const store::TRegistry::Value& value : registry.Values())
            values.append({value.name, value.type, value.data});
    } catch (const store::ERegistryException& error) {
        PrintError(error.OneLine());
        return kExitFailure;
    }
    const auto written = regfile::Write(options.unicode ? regfile::Format::Version5 : regfile::Format::Regedit4,
                                        ApplicationKeyPath(), values);
    if (!written.error.isEmpty()) {
        PrintError(written.error);
        return kExitFailure;
    }

    // A reader that goes away is a write that failed, said as any other.
    std::signal(SIGPIPE, SIG_IGN);
    if (options.UsesStandardStream()) {
        const auto size = std::size_t(written.bytes.size());
        if (std::fwrite(written.bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
            PrintError(QStringLiteral("cannot write to standard output"));
            return kExitFailure;
        }
        return 0;
    }
    // An old file stays whole until the new one is complete; anything else
    // is written into.
    if (QString why; !regfile::WriteOutput(options.file, written.bytes, why)) {
        PrintError(QStringLiteral("cannot write %1: %2; it is left as it was").arg(options.file, why));
        return kExitFailure;
    }
    return 0;
}

} // namespace regfile
