/*
 * Sets up one chart test's world and inspects what a chart draws. The constructor fixes the
 * program clock at noon of today() and opens the default data file. addProfile, addKeyword and
 * addRow write projects, keywords and engines rows straight through SQL. loadKeyword reads them
 * back through the store's own loader and keeps every object it gets until the fixture dies.
 * isTintOf, hasColor and hasTint judge rendered pixels against a line colour, with hasTint
 * building on isTintOf.
 */
#include "tests/charts/ChartFixture.h"

#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cmath>

ChartFixture::ChartFixture()
{
    // The clock is set before the store opens, so the store and everything after it see noon of
    // today() rather than the real time.
    ProgramClock::startAt(QDateTime(today(), QTime(12, 0)));
    m_store = openStore(defaultDataFile());
}

ChartFixture::~ChartFixture()
{
    // Drops the loaded engine items first, then their keywords, and only then puts the clock back.
    m_items.reset();
    m_keywords.reset();
    ProgramClock::reset();
}

void ChartFixture::addProfile(const QString& url, const QStringList& engineKeys, const QString& keyword)
{
    QSqlQuery query(m_store->database());
    query.prepare(
        QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES(?, ?, 0, ?)"));
    query.addBindValue(url);
    query.addBindValue(QStringLiteral("2024-01-01(10:00:00)"));
    // The keys are joined with commas in the order given, so a chart's line order follows this
    // list.
    query.addBindValue(engineKeys.join(QLatin1Char(',')));
    if (!query.exec())
        QFAIL(qPrintable(query.lastError().text()));
    if (!keyword.isEmpty())
        addKeyword(url, keyword);
}

void ChartFixture::addKeyword(const QString& url, const QString& keyword)
{
    QSqlQuery query(m_store->database());
    query.prepare(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?, ?, ?)"));
    // The profile's url goes into pro_id as it stands.
    query.addBindValue(url);
    query.addBindValue(QStringLiteral("2024-01-01 10:00:00"));
    query.addBindValue(keyword);
    if (!query.exec())
        QFAIL(qPrintable(query.lastError().text()));
}

void ChartFixture::addRow(const QString& url, const QString& keyword, const QString& engineKey, const QDate& day,
                          int rank, const QString& note, const QString& time)
{
    // EngineKeyParts splits a key such as Google_USA_English into the engine name Google and the
    // language USA_English, the two columns a row stores.
    const EngineKeyParts parts = EngineKeyParts::of(engineKey);
    QSqlQuery query(m_store->database());
    query.prepare(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, "
                                 "pro_url, note) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(keyword);
    query.addBindValue(parts.engineName);
    query.addBindValue(parts.language);
    // The rank is stored unchanged; the tests use -1 for a failed check and 0 for "not found".
    query.addBindValue(rank);
    query.addBindValue(QStringLiteral("http://found/"));
    // With no time given, a row checked on the 16th gets the 16th at 10:00:00; a given time is
    // stored verbatim, even one that cannot be read.
    query.addBindValue(time.isEmpty() ? day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00")
                                      : time);
    query.addBindValue(url);
    // A null note becomes SQL NULL, while an empty but non-null note is stored as an empty string.
    query.addBindValue(note.isNull() ? QVariant() : QVariant(note));
    if (!query.exec())
        QFAIL(qPrintable(query.lastError().text()));
}

Keyword* ChartFixture::loadKeyword(const QString& url, const QString& keyword)
{
    // Every keyword of the profile is loaded with its engine items, not just the one asked for.
    QList<Keyword*> loaded = m_store->keywordsContainsEnginesItemInDbOfProfile(url, 0);
    Keyword* found = nullptr;
    for (Keyword* candidate : loaded) {
        // Each keyword's engine items are added to m_items, so they outlive this call and are
        // freed by the destructor.
        m_items.reset(m_items.take() + candidate->engines());
        // If two keywords share the name, the last one loaded is returned; with no match the
        // result is nullptr.
        if (candidate->name() == keyword)
            found = candidate;
    }
    // All loaded keywords are kept, matching or not, so the returned pointer stays valid for the
    // fixture's lifetime.
    m_keywords.reset(m_keywords.take() + loaded);
    return found;
}

bool ChartFixture::isTintOf(const QColor& pixel, const QColor& color, int tolerance)
{
    // pixel = white + t * (color - white) with one t for all three channels.
    const int channels[3][2] = {
        {pixel.red(), color.red()}, {pixel.green(), color.green()}, {pixel.blue(), color.blue()}};
    double t = -1;
    for (const auto& channel : channels) {
        // Only a channel more than 40 away from white gives a steady ratio. For colour (0, 148,
        // 56), red decides: a pixel with red 128 gives t = 127 / 255, about 0.5.
        if (255 - channel[1] > 40) {
            t = double(255 - channel[0]) / (255 - channel[1]);
            break;
        }
    }
    // A colour within 40 of white in every channel leaves t at -1, and the pixel is then compared
    // channel by channel within the tolerance.
    if (t < 0)
        return std::abs(pixel.red() - color.red()) <= tolerance &&
               std::abs(pixel.green() - color.green()) <= tolerance &&
               std::abs(pixel.blue() - color.blue()) <= tolerance;
    // t near 0 is nearly white and t above 1 is darker than the colour itself; both are rejected,
    // with a 0.05 margin either way.
    if (t < 0.05 || t > 1.05)
        return false;
    for (const auto& channel : channels) {
        // Continuing the example, green should be 255 - 0.5 * 107, about 201, and blue about 155;
        // any channel off by more than the tolerance fails.
        const double expected = 255 - t * (255 - channel[1]);
        if (std::abs(expected - channel[0]) > tolerance)
            return false;
    }
    return true;
}

bool ChartFixture::hasColor(const QImage& image, const QRect& area, const QColor& color)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // rgb() treats the colour as opaque, so only red, green and blue are compared.
            if (image.pixelColor(x, y).rgb() == color.rgb())
                return true;
        }
    }
    return false;
}

bool ChartFixture::hasTint(const QImage& image, const QRect& area, const QColor& color)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Darkness runs from 0 for white to 765 for black.
            const int darkness = 765 - pixel.red() - pixel.green() - pixel.blue();
            const int colorDarkness = 765 - color.red() - color.green() - color.blue();
            // The pixel must be at least half as dark as the colour. For (0, 148, 56), whose
            // darkness is 561, a pixel needs darkness 281 or more, which rules out faint
            // antialiased fringes.
            if (isTintOf(pixel, color) && darkness * 2 >= colorDarkness)
                return true;
        }
    }
    return false;
}
