#pragma once

#include "core/store/OwnedObjects.h"
#include "tests/store/StoreFixture.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

class Keyword;
class EngineItem;
class SqlDb;

// A data file in a temporary home with the clock set to a fixed day, and the
// helpers the chart tests share: stored profiles and result rows, loaded
// keywords, and pixel checks.
class ChartFixture : public StoreFixture
{
public:
    // The clock's day: 2024-01-31, a Wednesday.
    static QDate today() { return QDate(2024, 1, 31); }

    ChartFixture();
    ~ChartFixture() override;

    SqlDb* store() const { return m_store; }

    // A profile with its engine keys stored in this order, and a keyword.
    void addProfile(const QString& url, const QStringList& engineKeys, const QString& keyword = QString());
    void addKeyword(const QString& url, const QString& keyword);
    // One result row; the check time is the day at 10:00:00 unless given.
    void addRow(const QString& url, const QString& keyword, const QString& engineKey, const QDate& day, int rank,
                const QString& note = QString(), const QString& time = QString());
    // The profile's keywords with their newest results, as the program loads them.
    Keyword* loadKeyword(const QString& url, const QString& keyword);

    // Is pixel the colour drawn over white with some opacity (a line's
    // antialiased edge, a translucent point)? True for the colour itself.
    static bool isTintOf(const QColor& pixel, const QColor& color, int tolerance = 12);
    // Is any pixel of the rectangle exactly the colour?
    static bool hasColor(const QImage& image, const QRect& area, const QColor& color);
    // Is any pixel of the rectangle a tint of the colour that is at least
    // half way from white?
    static bool hasTint(const QImage& image, const QRect& area, const QColor& color);

private:
    SqlDb* m_store = nullptr;
    OwnedObjects<Keyword> m_keywords;
    OwnedObjects<EngineItem> m_items;
};
