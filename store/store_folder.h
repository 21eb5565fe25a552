#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Where the registry's database file lives, and making its folder.
namespace store {

// $XDG_CONFIG_HOME/pelloway/registry.db, or $HOME/.config/pelloway/registry.db
// when XDG_CONFIG_HOME is unset or not absolute; empty without a usable home.
QString DefaultDatabasePath();

// Makes `folder` and its missing parents, each open to its owner only (0700,
// as the XDG base-directory rules ask). `made` lists the folders made, top
// first; `why` says what failed.
bool MakeFolders(const QString& folder, QStringList& made, QString& why);

// Makes a new folder entry survive a power loss.
void SyncFolder(const QString& folder);

// Whether there is anything at `path`, a link that leads nowhere included:
// a store is made only where nothing is.
bool AnythingAt(const QString& path);

// Whether `path`, followed as the file system follows links, is a regular
// file, which alone can be opened as a store; `why` says what it is
// otherwise (a link that leads nowhere, a FIFO, a folder ...).
bool OpenableFileAt(const QString& path, QString& why);

// Which file a path leads to, links followed: its device and inode, or
// none (nothing there, or a link that leads nowhere).
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityAt(const QString& path);

} // namespace store
