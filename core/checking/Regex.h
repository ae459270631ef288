#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

struct ResultPattern;

// Reads result addresses out of an engine's result pages or search-interface
// answers. The pattern is chosen by engine name and five flags; results are
// numbered in page order, links that are no results are left out, and only
// the addresses that belong to the given site come back, each with its
// position. One object serves one check; its flags only ever go on.
class Regex : public QObject
{
    Q_OBJECT

public:
    using ResultList = QList<QPair<int, QString>>;

    explicit Regex(QObject* parent = nullptr);
    ~Regex() override;

    void setAolPattern2(bool on);
    void setBingApiPattern(bool on);
    void setGoogleApiPattern(bool on);
    void setYahooJapanPattern(bool on);
    void setYahooApiPattern(bool on);

    // The results of the site on the page of engine ("Google", "Yahoo",
    // "Bing", "Ask", "AOL", exact case); an empty list for any other name.
    ResultList getResultsMatch(const QString& engine, const QString& page, const QString& site);
    // The same for a pattern given in the engine patterns' notation.
    ResultList getMatches(QString pattern, QString page, const QString& site);
    // Every address the host label's pattern finds, in page order, unfiltered.
    QStringList allURLResults(const QString& hostLabel, const QString& page);

    // How many positions the last getResultsMatch/getMatches counted in the
    // whole text. 0 means the text held no result link at all (a block page,
    // an error document, a changed layout), which is not the same as a
    // result list without the site.
    int lastResultCount() const { return m_lastResultCount; }

private:
    const ResultPattern* patternForEngine(const QString& engine) const;
    ResultList matchesOf(const ResultPattern& pattern, const QString& page, const QString& site);

    bool aolPattern2 = false;
    bool bingApiPattern = false;
    bool googleApiPattern = false;
    bool yahooJapanPattern = false;
    bool yahooApiPattern = false;
    int m_lastResultCount = 0;
};
