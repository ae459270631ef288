#include "core/store/LogLockHolders.h"

#include "platform/FileLockHolders.h"

#include <QFileInfo>

namespace {

// The bytes of the log's index ("-shm") that SQLite locks for its writer,
// its checkpoint, the index's recovery and the five read marks; the byte
// after them only tells that a connection has the file open.
constexpr qint64 kFirstLockByte = 120;
constexpr qint64 kLockBytes = 8;

} // namespace

bool LogLockHolders::anotherProgramHolds(const QString& dataFilePath)
{
    // SQLite keeps the log beside the file a link leads to.
    const QString target = QFileInfo(dataFilePath).canonicalFilePath();
    const QString index = (target.isEmpty() ? dataFilePath : target) + QStringLiteral("-shm");
    return FileLockHolders::ofRange(index, kFirstLockByte, kLockBytes) != FileLockHolders::Answer::NoOtherProcess;
}
