#pragma once

#include <QDate>
#include <QSortFilterProxyModel>

// Sorts and filters a history table: dates by time, ranks by number, texts
// alphabetically (times and numbers held as text by their value). Rows pass
// when column 0 or 1 holds the filter pattern and their update date lies
// within the date bounds; the windows set neither, so every row shows.
class HistorySortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit HistorySortProxyModel(QObject* parent = nullptr);

    void setFilterMinimumDate(const QDate& date);
    void setFilterMaximumDate(const QDate& date);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // Both bounds exclusive; an invalid bound is no bound.
    bool dateInRange(const QDate& date) const;
    static bool lessThanText(int column, const QString& left, const QString& right);
    static bool lessThanLocaleAware(int column, QString left, QString right);

    QDate minDate;
    QDate maxDate;
};
