/*
 * One object decides one case. It takes the data file's identity once, at construction, and asks
 * the WriteAheadLog for its generation, frame count, page size and page images. fits() branches on
 * the recorded state, and each branch either returns true or goes through fail(), which keeps only
 * the first reason, so detail() names the earliest test that failed. The object holds references
 * to the log and to the record, so both must outlive it.
 */
#include "core/store/LogRecordCheck.h"

#include "core/store/PageDigest.h"
#include "core/store/WriteAheadLog.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace {

// Where SQLite keeps the user version in the first page.
constexpr int kUserVersionOffset = 60;

// An empty array counts as all zero, because all_of holds on an empty range.
bool isAllZero(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char byte) { return byte == 0; });
}

} // namespace

// The identity is fixed here, so later changes to the file on the disk are not seen by this
// object.
LogRecordCheck::LogRecordCheck(const QString& dataFilePath, WriteAheadLog& log, const LogRecord& record)
    : m_dataFilePath(dataFilePath), m_log(log), m_record(record), m_file(FileIdentity::of(dataFilePath))
{}

bool LogRecordCheck::fits()
{
    switch (m_record.state) {
    case LogRecord::State::NewLog:
        return fitsNewLog();
    case LogRecord::State::Logging:
        return fitsLogging();
    case LogRecord::State::Copying:
        return fitsCopying();
    case LogRecord::State::NoLog:
        break;
    }
    // A record of NoLog rules out every log, since the program left none.
    return fail(QStringLiteral("the program kept the file without a log when it last left it"));
}

bool LogRecordCheck::fitsNewLog()
{
    // A new log fits only while the file is exactly as it was opened and the log carries the nonce
    // the program wrote.
    if (m_file != m_record.file)
        return fail(QStringLiteral("the data file changed after the program opened it"));
    if (!holdsNonce())
        return fail(QStringLiteral("the log does not begin with the program's first transaction"));
    return true;
}

bool LogRecordCheck::fitsLogging()
{
    if (!isOfRecordedRun())
        return false;
    if (m_file != m_record.file)
        return fail(QStringLiteral("the data file changed after the program last left it"));
    return true;
}

bool LogRecordCheck::fitsCopying()
{
    if (!isOfRecordedRun())
        return false;
    // An unchanged file means the copy wrote nothing before the end, so the log still continues
    // it.
    if (m_file == m_record.file)
        return true;
    // SQLite starts the log over only once a copy has ended.
    if (m_log.generation() != m_record.generation)
        return fail(QStringLiteral("the data file changed after the program last left it"));
    return isInterruptedCopy();
}

bool LogRecordCheck::isOfRecordedRun()
{
    const WriteAheadLog::Generation run = m_log.generation();
    // A run that follows the recorded one starts counting its frames at zero, so the count of
    // copied frames is not compared against it.
    if (run.follows(m_record.generation))
        return true;
    if (run != m_record.generation)
        return fail(QStringLiteral("the log is of another run of the log than the one the program left"));
    // An older copy of the same run would put older pages over newer ones.
    if (m_log.frameCount() < m_record.copiedFrames)
        return fail(QStringLiteral("the log holds %1 frames, %2 of them were in the data file already")
                        .arg(m_log.frameCount())
                        .arg(m_record.copiedFrames));
    return true;
}

bool LogRecordCheck::holdsNonce()
{
    // Any image of page 1 may carry the nonce; images shorter than 64 bytes cannot hold the user
    // version at offset 60 and are passed over.
    for (const QByteArray& image : m_log.imagesOf(1)) {
        if (image.size() >= kUserVersionOffset + 4 &&
            qFromBigEndian<quint32>(image.constData() + kUserVersionOffset) == m_record.nonce)
            return true;
    }
    return false;
}

bool LogRecordCheck::isInterruptedCopy()
{
    // The identity may differ in size or time, but it must still name the same file.
    if (!m_file.isSameFile(m_record.file))
        return fail(QStringLiteral("another file lies in the data file's place"));
    const int pageSize = m_log.pageSize();
    // For example, with 4096-byte pages a 409600-byte file holds 100 pages; with 90 pages before
    // and the log's sizes from 90 to 110, the range is 90 to 110 and 100 passes. A 409700-byte
    // file fails on its remainder.
    const qint64 pages = m_file.size() / pageSize;
    const qint64 fewest = std::min<qint64>(m_record.pageCountBefore, m_log.smallestPageCount());
    const qint64 most = std::max<qint64>(m_record.pageCountBefore, m_log.largestPageCount());
    if (m_file.size() % pageSize != 0 || pages < fewest || pages > most)
        return fail(QStringLiteral("the data file holds %1 pages, the copy could leave %2 to %3")
                        .arg(pages)
                        .arg(fewest)
                        .arg(most));
    QFile data(m_dataFilePath);
    if (!data.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the data file cannot be read"));
    int written = 0;
    for (const LogRecord::PageBefore& before : m_record.pagesBefore) {
        const quint32 number = before.page;
        QByteArray bytes;
        // A page number of 0, or one past the file's end, leaves bytes empty, so the digest reads
        // as absent and the page is passed over.
        if (number >= 1 && qint64(number) <= pages && data.seek(qint64(number - 1) * pageSize))
            bytes = data.read(pageSize);
        const quint64 digest = bytes.size() == pageSize ? PageDigest::of(bytes, number) : PageDigest::absent;
        // Untouched, cut off with the end of the file, or a hole the copy
        // left where it grew the file.
        if (digest == before.digest || digest == PageDigest::absent ||
            (number > m_record.pageCountBefore && isAllZero(bytes)))
            continue;
        // A page that changed must equal one of the log's images of that page; matching any of
        // them is enough.
        const QList<QByteArray> images = m_log.imagesOf(number);
        if (std::none_of(images.cbegin(), images.cend(),
                         [&](const QByteArray& image) { return PageDigest::of(image, number) == digest; }))
            return fail(
                QStringLiteral("page %1 of the data file is neither as it was nor one of the log's").arg(number));
        // written counts the pages the copy did change; when none changed, the new identity must
        // come from something other than the copy.
        ++written;
    }
    if (written == 0)
        return fail(QStringLiteral("the data file changed, but not by the copy the program began"));
    return true;
}

bool LogRecordCheck::fail(const QString& detail)
{
    // Only the first reason is kept, because later tests may fail only as a result of the first
    // one.
    if (m_detail.isEmpty())
        m_detail = detail;
    return false;
}
