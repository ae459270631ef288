#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/StoreProblem.h"

#include <memory>

namespace Core {

// Persistent key/value store of the program options: one SQLite table
// "settings" in the file <folder>/<name>.db. Keys seen in the file are cached
// at opening, values on their first read; every change is written at once.
// When the file cannot be opened the store keeps working on its cache alone.
class SettingsDatabase : public QObject
{
public:
    SettingsDatabase(const QString& folder, const QString& name, QObject* parent = nullptr);
    ~SettingsDatabase() override;

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);
    // Writes every pair (keys below the current group) in one transaction:
    // the file then holds all the new values or, when a write fails or the
    // program dies halfway, none of them. False when nothing was written.
    bool setValues(const QList<QPair<QString, QVariant>>& values);
    // Why the last setValues() wrote nothing; None after one that wrote.
    StoreProblem::Kind lastWriteProblem() const;
    bool contains(const QString& key) const;
    void remove(const QString& key);
    QStringList childKeys() const;

    void beginGroup(const QString& prefix);
    void endGroup();
    QString group() const;

    void sync();
    bool isSettingsSavedInDB();
    QString oldDataFile() const;

    // Whether the file was opened (false: cache only for this run).
    bool isOpen() const;
    QString filePath() const;

private:
    QString effectiveKey(const QString& key) const;
    // setValues() in one transaction, the cache already holding them.
    bool writeValues(const QList<QPair<QString, QVariant>>& values);
    void noteWriteFailure(const QSqlError& error);

    struct State;
    std::unique_ptr<State> d;
};

} // namespace Core
