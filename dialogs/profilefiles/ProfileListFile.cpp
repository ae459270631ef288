/*
 * Turns a profile list file's text into entries and profiles back into file bytes. read()
 * normalises each line into an address, a shown name and a list of unique keywords; write() sorts
 * the profiles and their keywords before joining them with "," and "\n".
 */
#include "dialogs/profilefiles/ProfileListFile.h"

#include <QSet>

#include <algorithm>

namespace {

const QLatin1Char kFieldSeparator(',');
const QLatin1Char kLineEnd('\n');

} // namespace

BoundedTextFile::Status ProfileListFile::load(const QString& path, QString* text)
{
    return BoundedTextFile::readText(path, maxFileBytes, text);
}

QList<ProfileListFile::Entry> ProfileListFile::read(const QString& text)
{
    QList<Entry> entries;
    for (const QString& line : BoundedTextFile::lines(text)) {
        // For the line "  Alpha ,K1, k2 ", simplified() gives "Alpha ,K1, k2" and the split gives
        // "Alpha ", "K1" and " k2"; the entry is then shown as "Alpha ", has the address "Alpha"
        // and the keywords K1 and k2.
        const QStringList pieces = line.simplified().split(kFieldSeparator, Qt::SkipEmptyParts);
        if (pieces.isEmpty())
            continue;
        Entry entry;
        entry.shownName = pieces.first();
        entry.url = pieces.first().trimmed();
        // Only one slash is removed: "a.test//" becomes "a.test/".
        if (entry.url.endsWith(QLatin1Char('/')))
            entry.url.chop(1);
        // A line whose first piece is only "/" ends up with an empty address and is skipped.
        if (entry.url.isEmpty())
            continue;
        // Duplicates are compared exactly, so "K1" and "k1" are both kept.
        QSet<QString> seen;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QString keyword = pieces.at(i).simplified();
            if (!keyword.isEmpty() && !seen.contains(keyword)) {
                seen.insert(keyword);
                entry.keywords.append(keyword);
            }
        }
        entries.append(entry);
    }
    return entries;
}

// Taken by value so the sorting never touches the caller's list.
QByteArray ProfileListFile::write(QList<QPair<QString, QStringList>> profiles)
{
    // QString's operator< compares UTF-16 code units, which puts upper case before lower case.
    std::sort(
        profiles.begin(), profiles.end(),
        [](const QPair<QString, QStringList>& a, const QPair<QString, QStringList>& b) { return a.first < b.first; });
    QByteArray bytes;
    for (QPair<QString, QStringList>& profile : profiles) {
        std::sort(profile.second.begin(), profile.second.end());
        // A profile with no keywords is written as its address followed by a lone ",".
        bytes += (profile.first + kFieldSeparator + profile.second.join(kFieldSeparator) + kLineEnd).toUtf8();
    }
    return bytes;
}
