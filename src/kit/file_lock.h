// An exclusive lock of one file among processes, held while the object lives. On Windows this
// is Qt's QLockFile. Elsewhere it is the system's advisory lock on an open file (flock): taking
// it writes nothing and syncs nothing to the disk, and the system lets it go with the process,
// so that no lock is ever left behind by a program that ended without releasing it.
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QLockFile>

namespace quillo::kit {

using FileLock = QLockFile;

} // namespace quillo::kit

#else

#include <QString>

namespace quillo::kit {

/// An exclusive lock of the file at a path, made when it is not there; the file is kept.
class FileLock final {
public:
    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Takes the lock, waiting up to `timeoutMs` while another process holds it; whether it is
    /// held now. The lock is let go when the object ends.
    bool tryLock(int timeoutMs);

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace quillo::kit

#endif
