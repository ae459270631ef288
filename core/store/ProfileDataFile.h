#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A profile data file (".pd") read whole into rows, for texts small enough
// to hold: the reading itself is ProfileDataReader's, which also says what a
// file may hold. Large files are read a piece at a time by ProfileDataImport.
class ProfileDataFile
{
public:
    // One row to insert. Column names are the program's own spelling.
    struct Row
    {
        QString table;
        QStringList columns;
        QVariantList values;
    };

    // The outcome of reading a file: ok with its rows, or why it was refused.
    struct Result
    {
        bool ok = false;
        QList<Row> rows;
        QString error;
    };

    static Result parse(const QString& text);

    // The tables a file may fill and the columns it may name, in table order.
    static QStringList tables();
    static QStringList columnsOf(const QString& table);
};
