#pragma once

#include "platform/exceptions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace store {

// Root keys of the registry tree, with their usual numeric codes.
enum RootKey : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
};

// Registry value type codes. Any other code is kept as it is.
enum RegistryType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

// A failed registry read or write. When the store says why (another
// program holds it), the reason follows the registry's message on a second
// line: "Failed to set data for 'Pay1'.", then the reason.
class ERegistryException : public platform::Exception {
public:
    using Exception::Exception;
    ERegistryException(const QString& failure, const QString& reason)
        : Exception(reason.isEmpty() ? failure : failure + QStringLiteral(".\n") + reason), failure_(failure),
          reason_(reason)
    {
    }
    // The second line, empty when there is none.
    QString Reason() const { return reason_; }
    // The message on one line, for a command-line tool: the reason follows a
    // colon, without its full stop.
    QString OneLine() const
    {
        if (reason_.isEmpty()) return Message();
        return failure_ + QStringLiteral(": ") + (reason_.endsWith(u'.') ? reason_.chopped(1) : reason_);
    }

private:
    QString failure_;
    QString reason_;
};

// The store is held by another program for longer than the registry waits:
// the same operation may succeed once it lets go.
class ERegistryInUse : public ERegistryException {
public:
    using ERegistryException::ERegistryException;
};

// A registry of keys and typed values kept in one SQLite database file.
// Keys form a tree under the root keys; key and value names compare without
// regard to case (Unicode simple case folding, which includes ASCII). At most
// one key is open at a time, and every read and write works on it. Each write
// is durable when it returns. Creating the object opens nothing: the database
// (and its folder) is opened or created at the first operation that needs it.
// A file that is there but is not this registry's database is never changed.
// Each change, and each OpenExistingKey, works on the file that is at the
// database path then: one renamed over the file opened before (a restore
// from a backup) is opened and checked as the first one was, and a change
// that cannot be stored there says why on its second line.
class TRegistry {
public:
    // How long an operation waits for another process's lock before failing.
    // Another copy of the game holds it for a few milliseconds per save; a
    // longer hold is some other program or a stalled disk, and the window
    // would freeze silently while waiting, so an operation gives up after a
    // second and the player is told.
    static constexpr int kDefaultBusyTimeoutMs = 1000;

    // The database file the game uses: $XDG_CONFIG_HOME/pelloway/registry.db,
    // or $HOME/.config/pelloway/registry.db when XDG_CONFIG_HOME is unset or
    // not an absolute path. Empty when neither gives a usable place (no
    // absolute XDG_CONFIG_HOME and no HOME that is an existing folder): the
    // registry then stores nothing and creates nothing.
    static QString DefaultDatabasePath();

    explicit TRegistry(const QString& databasePath = DefaultDatabasePath());
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Changing the root key closes the current key.
    void SetRootKey(RootKey root);

    // Opens a key by its path from the root key (names separated by "\", a leading "\" is
    // allowed; an empty path or an empty component is refused). Without
    // canCreate: true when
    // the key exists and was opened (the key open before is closed), false and
    // nothing changes otherwise. With canCreate: creates every missing key on
    // the path and opens the last; false only when that failed.
    bool OpenKey(const QString& path, bool canCreate);
    // Opens a key without creating it, telling a key that is really absent
    // (false) from a store that cannot say: a store that is locked past the
    // wait (ERegistryInUse), damaged, unreadable or not this registry's
    // throws ERegistryException with the reason in plain words, and nothing
    // changes.
    // A store with no file yet (or no place for one) has no keys: false.
    bool OpenExistingKey(const QString& path);
    // Afterwards no key is current. Also the case for a new object.
    void CloseKey();
    bool HasCurrentKey() const;
    // The path of the current key from the root, empty when none, with each
    // key's name as it was first written.
    QString CurrentPath() const;

    // Writes a REG_SZ value (the text in UTF-8 with a terminating NUL).
    // Throws "Failed to set data for '<name>'". Every failure of a read or a
    // write that another program's lock caused is an ERegistryInUse, with
    // the reason on its second line.
    void WriteString(const QString& name, const QString& value);
    // Writes a REG_DWORD value (four bytes, low byte first).
    void WriteInteger(const QString& name, std::int32_t value);
    // A missing value or one without data reads as the empty text; REG_SZ and
    // REG_EXPAND_SZ give their text up to the first NUL (or the end of the
    // data), not expanded; another type throws "Invalid data type for
    // '<name>'"; a failed read, or no current key, "Failed to get data for
    // '<name>'".
    QString ReadString(const QString& name);
    // ReadString's text as stored, before it is decoded from UTF-8.
    QByteArray ReadStringBytes(const QString& name);
    // REG_DWORD data gives its signed value; a missing value or data longer
    // than four bytes throws "Failed to get data for '<name>'", another type
    // "Invalid data type for '<name>'". REG_DWORD data shorter than four bytes
    // is zero-extended.
    std::int32_t ReadInteger(const QString& name);

    // Raw access to the values of the current key, for import and export.
    // Reads that fail (no current key, database error) throw "Failed to get
    // data for '<name>'"; Values() throws "Failed to get the values of
    // '<key path>'"; DeleteValue throws "Failed to delete '<name>'".
    struct Value {
        QString name;
        std::uint32_t type = REG_NONE;
        QByteArray data;
    };
    std::optional<Value> ReadValue(const QString& name);
    // Throws "Failed to set data for '<name>'".
    void WriteValue(const QString& name, std::uint32_t type, const QByteArray& data);
    // True when the value existed and was deleted.
    bool DeleteValue(const QString& name);
    // The values of the current key, in the order they were first written.
    QList<Value> Values();
    bool ValueExists(const QString& name);

    // Groups several writes into one atomic, durable change: either all of
    // them are stored or none. Holds the database's write lock while alive.
    // Not nested.
    //
    // Start::Now takes the lock at once: the constructor throws "Failed to
    // start a transaction on '<file>'" and Commit() "Failed to commit the
    // transaction on '<file>'".
    // Start::AtFirstWrite leaves the lock to the first write (a value, or a
    // key that OpenKey creates), so a store that is locked or read-only fails
    // that write with its own message, as a lone write would; once that has
    // failed, the later writes fail at once instead of waiting again. Its
    // Commit() throws the first value's "Failed to set data for '<name>'",
    // since none of the writes was stored; with nothing written it does
    // nothing.
    class Transaction {
    public:
        enum class Start { Now, AtFirstWrite };
        explicit Transaction(TRegistry& registry, Start start = Start::Now);
        ~Transaction(); // rolls back unless committed
        void Commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        TRegistry& registry_;
        Start start_;
        bool open_ = false;
        // Started while another change was open on the same registry: it is
        // part of that change, which alone commits or rolls back.
        bool joined_ = false;
    };

    // Opens the database now rather than at the first operation that needs
    // it (and makes it where there is no file yet, as that operation would);
    // after another program's lock, tries again. True when it can be used.
    bool OpenStore();
    // What the last open found, without opening anything: empty while the
    // database can be used, or before it was opened; otherwise why it cannot
    // be used, or only read (for example a file that is not a database),
    // for the player to read.
    QString StoreProblem() const;
    QString DatabasePath() const;

    // For tests and tools; applies at once when the database is open.
    void SetBusyTimeout(int milliseconds);
    // Before the first operation, for a tool that only reads: opens the
    // database read-only, so that nothing is ever written, and a missing or
    // empty file is never made into a store (an empty one has no keys). Only
    // a save that was cut short is put back first, as the game's next start
    // would put it back, so that the store reads as the game will load it.
    void SetReadOnly();
    // Before the first operation, for the game: where there is no place for
    // the file (an empty path: no home), a store held in memory for the run
    // takes every read and write, so the game plays on its defaults and
    // nothing is written anywhere. StoreProblem() still says that nothing
    // will be saved. Without this the tools fail there, as they must: they
    // would report as saved what was not.
    void KeepInMemoryWithoutHome();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace store
