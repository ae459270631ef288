#pragma once

#include "charts/ChartEngineColor.h"
#include "charts/ChartEngineSign.h"
#include "charts/KeywordLine.h"
// Complete for the meta-objects of the generate slots and signals.
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"

#include <QColor>
#include <QDate>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class DamageWatch;
class EngineItem;
class KeywordNode;
class ProfileSession;

// The graphics scene of every rank chart: ranks run down the vertical axis,
// days along the horizontal one, and each plotted engine variant is one
// coloured line of points. Windows show it in a ChartView; the reports paint
// it off-screen with chartImage().
//
// A chart is made by one generate slot, after the owner set the date range
// and the bottom rank. The scene remembers its lines, caption and legend only
// weakly: whoever clears the scene's items (QGraphicsScene::clear() included),
// nothing here touches a deleted item afterwards.
//
// The code is split by concern: ChartScene.cpp (geometry, painting, showing
// lines, following the loaded data) and ChartSceneData.cpp (the generate
// slots and the line colours).
class ChartScene : public QGraphicsScene
{
    Q_OBJECT

public:
    // Where vertical grid lines and date labels go. The main window's and
    // the dialogs' range types carry the same numbers.
    enum DateRange { SevenDays = 0, OneMonth = 1, ThreeMonths = 2, SixMonths = 3, OneYear = 4 };
    Q_ENUM(DateRange)

    explicit ChartScene(QObject* parent = nullptr);
    ~ChartScene() override;

    // Chooses the label spacing of the next repaint; nothing else changes.
    void setDateRange(ChartScene::DateRange range);
    // Changes the rank scale and repaints; lines already drawn stay where they are.
    void setBottomRank(int rank);
    // Sets the plotted days and recomputes the scales; no repaint, no line moves.
    void updateSceneFactor(const QDate& start, const QDate& end);
    // The chart's size: scene rectangle, caption and legend places, scales
    // and every line.
    void resize(const QSize& size);
    // The plot's frame: right of the rank band, above the date band, the
    // rows of "not found" included. Every line and point stays inside it;
    // the legend has its room outside it.
    QRectF plotRect() const;
    // The whole chart rendered into a new image of the last resize() size;
    // a null image before the first resize().
    QImage chartImage();
    void hideColorBlock();
    // Forgets the lines and makes a new caption; the first step of every
    // generate slot. Lines, caption and legend of an earlier chart that are
    // still in the scene are deleted first.
    void clearKeywordLines();
    // Shows only the lines of the engine key ("Google_USA_English"),
    // captions the chart with the engine name and hides the legend.
    void showThisLine(const QString& engineKey);
    void showAllLines();
    void setBorderColor(const QColor& color);
    // Deletes every item and forgets the chart, so that the loaded data it
    // was made from no longer refreshes it.
    void clearChart();

    // Follows the owner of the loaded data: a stored check result of the
    // shown chart's keyword or profile rebuilds the chart, and a profile that
    // goes takes its chart with it. Null stops following.
    void setSession(ProfileSession* session);

    // Read access for the owners, the reports and the tests.
    DateRange getDateRange() const { return dateRange; }
    int getTopRank() const { return topRank; }
    int getBottomRank() const { return bottomRank; }
    QDate getStartDate() const { return startDate; }
    QDate getEndDate() const { return endDate; }
    int getDayCount() const { return dayCount; }
    QSize getChartSize() const { return chartSize; }
    QPoint getOrigin() const { return origin; }
    QPoint getTopLeft() const { return topLeft; }
    double getXPerSpace() const { return xPerSpace; }
    double getYPerSpace() const { return yPerSpace; }
    // The lines of the current chart that still exist, in creation order.
    QList<KeywordLine*> getLines() const;
    // Null once cleared with the scene's items.
    ChartEngineSign* getCaption() const { return caption; }
    ChartEngineColor* getLegend() const { return legend; }
    // Whether a read of the ranks of the chart shown met damage in the data
    // file: its lines show no points, and a print of it would show none of
    // the history.
    bool metDamage() const { return m_ranksUnread; }

public slots:
    void generateKeywordData(Keyword* keyword, QDate startDate, QDate endDate, int topRank, int bottomRank);
    void generateProfileData(KeywordProject* profile, QDate startDate, QDate endDate, int topRank, int bottomRank);
    void generateProfileAverageData(const QString& proUrl, QDate startDate, QDate endDate, int topRank, int bottomRank);
    void generateProfilesForSameKeyword(QStringList profiles, QStringList enginesList, QString keyword, QDate startDate,
                                        QDate endDate, int topRank, int bottomRank);

    // What the loaded data reports, see setSession(). Public so that any
    // owner of loaded data can feed them.
    void followStoredResult(EngineItem* item);
    void followRemovedProfile(KeywordProject* profile);

signals:
    void drawKeywordLine(Keyword* keyword, QDate startDate, QDate endDate, int topRank, int bottomRank);
    // A generate slot has made its chart, or clearChart() has left none:
    // ranksUnread when a read of the ranks (or of the engine variants) it
    // shows met damage in the data file. Its lines then show no points, so
    // that the ranks read before the damage do not pass for all there are;
    // the window that shows the chart says why.
    void chartRead(bool ranksUnread);
    void showTopKeywordsData(QString proUrl, QString engine, QDate date);
    void noteReactived();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    bool event(QEvent* event) override;

private slots:
    void updateNoteInDb(QString note, QString proUrl, QString keywordName, QString engineName, QString engineLang,
                        QString engineNupTime);
    void regenerate();

private:
    // Which generate slot made the current chart, with its arguments, so that
    // new data can make it again.
    struct ChartRequest
    {
        enum Kind { None, KeywordChart, ProfileChart, AverageChart, ComparisonChart };
        Kind kind = None;
        QPointer<Keyword> keyword;
        QPointer<KeywordProject> profile;
        QString profileUrl;
        QStringList profiles;
        QStringList engines;
        QString keywordText;
        QDate startDate;
        QDate endDate;
        int topRank = 0;
        int bottomRank = 0;
        bool concernsProfile(const QString& url) const;
        bool concernsResult(const EngineItem& item) const;
    };

    // One stored check as the keyword and comparison charts read it.
    struct StoredRank
    {
        QString time;
        QDate date;
        int rank = 0;
        QString note;
    };

    // A line's identity and colour as the generate slots give it.
    struct LineSpec
    {
        QString engineName;
        QString language;
        QColor color;
        Keyword* keyword = nullptr;
    };

    // The stored rows a keyword or comparison line shows.
    struct StoredRankSource
    {
        QString profileUrl;
        QString keywordText;
        QString engineName;
        QString language;
    };

    // Geometry steps shared by updateSceneFactor and resize.
    void updateScales();
    void placeCaptionAndLegend();
    // The legend's room as its entries and the chart's size need it, then
    // the scales, caption, legend and every line in the room left.
    void layOut();
    // Chooses the legend's room: a band under the date band or a column
    // right of the plot.
    void placeLegend();
    void arrangeLegend(bool beside, int column);
    // The date rule of the range: does day carry a grid line and a label?
    bool isLabelledDay(const QDate& day) const;
    // The ranks with a label and a grid line, in order.
    QList<int> labelledRanks() const;
    void drawXAxis(QPainter* painter);
    void drawYAxis(QPainter* painter);
    void drawInternalGrid(QPainter* painter);
    void makeCaption();
    void makeLegend();
    // Steps of every generate slot before its lines: clear, palette cursors,
    // scales, a new legend.
    void beginChart(const QDate& start, const QDate& end);
    // The last step: every line placed again (none of its points left when
    // the ranks could not be read), the whole scene repainted, chartRead().
    void finishChart();
    // Notes a read of what the chart shows, made since reads: whether it
    // met damage in the data file.
    void noteRanksRead(const DamageWatch& reads);
    // Deletes the points of every line; the lines and the legend stay.
    void dropPointsOfLines();
    KeywordLine* makeLine(const LineSpec& spec, const QDate& start, const QDate& end, int top, int bottom);
    KeywordNode* makeNode(KeywordLine* line);
    void placeFirst(KeywordNode* node, const QDate& start) const;
    void addLine(KeywordLine* line);
    // Points of a keyword or comparison line, from the stored rows.
    void addStoredRankNodes(KeywordLine* line, const StoredRankSource& source, const QDate& start, const QDate& end,
                            int bottom, bool showProfileInTip);
    QList<StoredRank> storedRanks(const QString& url, const QString& keywordText, const QString& engineName,
                                  const QString& language, const QDate& start, const QDate& end);
    // The profile note of a day, read once per profile and day in one chart.
    QString profileNoteOfDay(const QString& url, const QString& day);
    // Lines of the daily averages of a profile (profile and average charts).
    void addAverageLines(const QString& url, const QDate& start, const QDate& end, int top, int bottom,
                         bool linkToKeywords);
    // Line colours.
    void generateColorList();
    QColor engineLineColor(const QString& engineName);
    QColor lineColor(const QString& engineName, const QString& engineKey, const QString& profileUrl);
    void resetPaletteCursors();
    void rememberRequest(ChartRequest request, const QDate& start, const QDate& end, int top, int bottom);
    // Forgets what belonged to the chart before: keyword objects, notes read.
    void forgetChartData();

    // Fields in the order of the chart's description.
    QList<QPointer<KeywordLine>> lines;
    QPointer<ChartEngineSign> caption;
    QPointer<ChartEngineColor> legend;
    QString captionText;
    DateRange dateRange = OneMonth;
    QList<QColor> googleColors;
    QList<QColor> yahooColors;
    QList<QColor> bingColors;
    QList<QColor> askColors;
    QList<QColor> aolColors;
    int googleColorIndex = 0;
    int yahooColorIndex = 0;
    int bingColorIndex = 0;
    int askColorIndex = 0;
    int aolColorIndex = 0;
    QSize chartSize;
    QRectF chartRect;
    QColor backgroundColor = Qt::white;
    QColor gridColor{192, 192, 192};
    QColor borderColor{QStringLiteral("#e4e4e4")};
    QColor xAxisColor = Qt::black;
    QPoint origin;
    double xPerSpace = 0;
    QDate startDate;
    QDate endDate;
    int dayCount = 0;
    QSize xLabelSize{80, 15};
    QColor yAxisColor = Qt::black;
    QPoint topLeft;
    double yPerSpace = 0;
    int rankSpan = 100;
    QSize yLabelSize{30, 15};
    // The height of the legend's band under the date band, or the width of
    // its column right of the plot; 0 while no legend shows there.
    int m_legendBand = 0;
    int m_legendColumn = 0;
    int topRank = 0;
    int bottomRank = 100;

    // What follows the loaded data.
    QPointer<QObject> m_session;
    ChartRequest m_request;
    // The engine key showThisLine() shows alone; empty while all lines show.
    QString m_shownLineKey;
    // Stored results arrive one by one during a check; the chart is made
    // again once they pause.
    QTimer m_regenerateTimer;
    // The keyword objects of the comparison chart, one per profile; they
    // live as long as the chart.
    std::vector<std::unique_ptr<Keyword>> m_comparisonKeywords;
    // Profile notes read while one chart is made: the days that have a note
    // per profile, and the texts read, by profile and day.
    QHash<QString, QSet<QString>> m_noteDays;
    QHash<QString, QString> m_noteTexts;
    // A read of the ranks or engine variants of the chart being made (of
    // the chart shown, once it is made) met damage (noteRanksRead()).
    bool m_ranksUnread = false;
};
