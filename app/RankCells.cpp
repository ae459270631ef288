/*
 * Turns rank numbers into the looks of table cells. A rank above 0 is a position, 0 means not
 * found within the depth, and -1 (any negative for rankText) means the check failed. The summary
 * and detail functions each build a Look by rules on those values. dataOf then hands one field per
 * Qt role to a model, and icon caches the QIcons it returns.
 */
#include "app/RankCells.h"

#include <QHash>

#include <array>

namespace {

const QString noticeIcon = QStringLiteral(":notice.png");
const QString plusIcon = QStringLiteral(":plus.png");
const QString minusIcon = QStringLiteral(":minus.png");

// The last band's highest of 0 is never compared: bandOf returns that band for every value the
// earlier bands miss.
const std::array<RankCells::Band, 3> rankBands = {{
    {1, 10, QColor(62, 238, 87), ":/greenElipse.png"},
    {11, 30, QColor(218, 242, 55), ":/yellowElipse.png"},
    // Every other value, not found and failed checks included.
    {31, 0, QColor(241, 169, 44), ":/orangeElipse.png"},
}};

} // namespace

const RankCells::Band& RankCells::bandOf(int rank)
{
    // Example: rank 15 misses 1 to 10 and matches 11 to 30, so it is yellow. Rank 0 or -1 matches
    // no band and falls to the orange one.
    for (std::size_t i = 0; i + 1 < rankBands.size(); ++i) {
        if (rank >= rankBands[i].lowest && rank <= rankBands[i].highest)
            return rankBands[i];
    }
    return rankBands.back();
}

const RankCells::Band* RankCells::bands()
{
    return rankBands.data();
}

int RankCells::bandCount()
{
    return int(rankBands.size());
}

QString RankCells::rankText(int rank, int depth)
{
    // Example: 7 gives "7"; 0 with depth 100 gives "Not in 100"; -1 gives "Update Failed".
    if (rank > 0)
        return QString::number(rank);
    if (rank == 0)
        return tr("Not in %1").arg(depth);
    return tr("Update Failed");
}

RankCells::Look RankCells::notChecked()
{
    Look look;
    look.text = QStringLiteral("-");
    look.alignment = Qt::AlignCenter;
    look.background = Qt::white;
    look.toolTip = tr("Not checked yet");
    return look;
}

void RankCells::markFailed(Look& look)
{
    look.icon = noticeIcon;
    look.background = Qt::white;
    // Left alignment puts the text beside the notice icon.
    look.alignment = Qt::AlignLeft | Qt::AlignVCenter;
}

QString RankCells::seeWhyToolTip()
{
    return tr("Click here to see why");
}

RankCells::Look RankCells::summaryRank(int rank, int depth, bool coloured)
{
    Look look;
    look.text = rankText(rank, depth);
    look.alignment = Qt::AlignCenter;
    // The failure tooltip is set even when the cell is not coloured.
    if (rank == -1)
        look.toolTip = seeWhyToolTip();
    if (!coloured)
        return look;
    // The band colour comes first; a failed check then gets white with the notice icon, and a rank
    // of 0 gets white.
    look.background = bandOf(rank).colour;
    if (rank == -1)
        markFailed(look);
    else if (rank == 0)
        look.background = Qt::white;
    return look;
}

RankCells::Look RankCells::summaryChange(int latest, int compared, int storedPrevious, int depth)
{
    // A smaller rank is better, so a positive change is a loss. Example: latest 5 and compared 8
    // give change -3 and "+3" in green; latest 12 and compared 4 give "-8" in red; latest 0,
    // compared 20 and depth 100 give "-80" in red.
    const int change = latest - compared;
    Look look;
    look.alignment = Qt::AlignRight | Qt::AlignVCenter;
    look.text = QString::number(change);
    const auto show = [&look](const QString& text, Qt::GlobalColor colour) {
        look.text = text;
        look.foreground = colour;
    };
    // Each rule that holds replaces what the ones before wrote.
    if (change > 0 && compared != 0)
        show(QLatin1Char('-') + QString::number(change), Qt::red);
    else if (change < 0 && latest != 0)
        show(QLatin1Char('+') + QString::number(compared - latest), Qt::green);
    else if (change < 0 && latest == 0)
        show(QLatin1Char('-') + QString::number(depth - compared), Qt::red);
    else if (change > 0 && compared == 0)
        show(QLatin1Char('+') + QString::number(change), Qt::green);
    // Example: compared 0, latest 30 and depth 100 give "+70" in green.
    if (compared == 0 && latest > 0)
        show(QLatin1Char('+') + QString::number(depth - latest), Qt::green);
    if (compared == -1 || latest == -1)
        show(QStringLiteral("0"), Qt::black);
    // Without a stored previous rank, or with one that was not found, "X" overrides everything
    // before it.
    if (storedPrevious == -1 || storedPrevious == 0)
        show(QStringLiteral("X"), Qt::black);
    // "X" and signed changes are bold; "0" is not.
    look.bold = look.text != QLatin1String("0");
    return look;
}

QString RankCells::updateStatusIcon(int checkedToday, int engineCount)
{
    // Example with 3 engines: 3 checked today gives the all-updated icon, 1 or 2 the partial one,
    // 0 the none icon, and 4 no icon.
    if (checkedToday == engineCount)
        return QStringLiteral(":allUpdated.png");
    if (checkedToday > engineCount)
        return QString();
    return checkedToday > 0 ? QStringLiteral(":partialUpdated.png") : QStringLiteral(":noUpdated.png");
}

RankCells::Look RankCells::detailCurrentRank(int rank, int depth)
{
    // A failed rank keeps markFailed's white background instead of the blue.
    Look look = detailPreviousRank(rank, depth);
    look.toolTip = tr("Click here to view rank result in browser");
    if (rank != -1)
        look.background = QColor(QStringLiteral("#CDDCEF"));
    return look;
}

RankCells::Look RankCells::detailPreviousRank(int rank, int depth)
{
    Look look;
    look.text = rankText(rank, depth);
    look.alignment = Qt::AlignCenter;
    if (rank == -1)
        markFailed(look);
    return look;
}

RankCells::Look RankCells::detailChange(int previous, int latest, int depth)
{
    Look look;
    // Example: previous 3 and latest 7 give "4" with the minus icon; previous 9 and latest 2 give
    // "7" with the plus icon; previous 9, latest 0 and depth 50 give "41" with the minus icon.
    if (previous == 0 || previous == -1) {
        look.text = QStringLiteral("X");
    } else if (latest == -1 || latest == previous) {
        look.text = QStringLiteral("0");
    } else if (latest == 0) {
        look.text = QString::number(depth - previous);
        look.icon = minusIcon;
    } else if (latest < previous) {
        look.text = QString::number(previous - latest);
        look.icon = plusIcon;
    } else {
        look.text = QString::number(latest - previous);
        look.icon = minusIcon;
    }
    return look;
}

QVariant RankCells::dataOf(const Look& look, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return look.text;
    case Qt::TextAlignmentRole:
        // Unset fields give an invalid QVariant, so the view uses its own default for that role.
        return look.alignment ? QVariant(int(look.alignment)) : QVariant();
    case Qt::BackgroundRole:
        return look.background.isValid() ? QVariant(look.background) : QVariant();
    case Qt::ForegroundRole:
        return look.foreground.isValid() ? QVariant(look.foreground) : QVariant();
    case Qt::DecorationRole:
        return look.icon.isEmpty() ? QVariant() : QVariant(icon(look.icon));
    case Qt::ToolTipRole:
        return look.toolTip.isEmpty() ? QVariant() : QVariant(look.toolTip);
    case Qt::FontRole: {
        if (!look.bold)
            return QVariant();
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return QVariant();
    }
}

QIcon RankCells::icon(const QString& path)
{
    // The cache is shared by every call and built up on first use of each path, so each icon file
    // is loaded once.
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(path);
    if (found == icons.constEnd())
        found = icons.insert(path, QIcon(path));
    return found.value();
}
