#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The reader of profile data files (".pd"): the SQL script that the profile
// export writes, read as data and never run as SQL.
//
// A file comes from another installation, so it is outside input. Only what
// the export writes is accepted:
//
//   BEGIN TRANSACTION;
//   insert or ignore into <table> ("<column>", ...) values (<value>, ...);
//   ...
//   COMMIT;
//
// with <table> one of projects, keywords and engines, every column a known
// column of that table (never id), each at most once, and as many values as
// columns, each a literal: NULL, a quoted text with "'" doubled, X'hex'
// bytes or a plain number. Key words match in any letter case; blanks, tabs
// and line ends separate words anywhere. ";" inside a quoted text belongs to
// the text. Anything else refuses the whole file.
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

    // A file's text: UTF-8, or Latin-1 for bytes that are no UTF-8 (files of
    // older installations).
    static QString decode(const QByteArray& bytes);

    // The tables a file may fill and the columns it may name, in table order.
    static QStringList tables();
    static QStringList columnsOf(const QString& table);
};
