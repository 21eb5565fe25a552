#pragma once

#include <QString>

namespace hardening {

// A small tmpfs mounted on a folder, for a disk that fills and a folder that
// turns read-only even for root. The mount lives in a mount namespace of the
// test's own (unshared once, by the main thread, which does all the store's
// I/O), so nothing is left mounted if the test dies. Needs root; Problem()
// says why not when it could not be mounted.
class SmallDisk {
public:
    SmallDisk(const QString& folder, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return problem_.isEmpty(); }
    QString Problem() const { return problem_; }
    // Remounts read-only or writable; false (with Problem() set) on failure.
    bool SetReadOnly(bool readOnly);

    // Makes a folder on the disk immutable (or not again): nothing can be
    // created in it or removed from it, even by root, while files already
    // open stay writable.
    bool SetImmutable(const QString& folder, bool immutable);

    // Fills the disk with one file, then frees `bytes` of it again (rounded
    // to whole pages by the file system). Fill(0) leaves it full.
    bool Fill(qint64 bytes);
    // Removes the filling.
    void Empty();

private:
    QString folder_;
    QString problem_;
    int kilobytes_;
    int filler_ = -1;
    qint64 filled_ = 0;
};

} // namespace hardening
