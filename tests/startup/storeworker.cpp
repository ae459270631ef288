// The program's store as a process of its own, for what the window does
// only through a user's clicks, so that a test can kill it at a chosen
// moment. The home is the process's (HOME and XDG_* of a test's temporary
// home). Actions:
//   remove-keyword SITE KEYWORD   removes the keyword, which ends with a
//                                 VACUUM of the data file, and ends
//   remove-note SITE DATE         removes the profile's note, and ends
//   add-note SITE DATE LENGTH     stores a note of LENGTH characters, says
//                                 "stored" and waits to be killed; the note
//                                 is written twice, a short text first, so
//                                 that the whole one is the session's second
//                                 write: the first goes into the data file
//                                 itself, the second stays in the log

#include "core/model/Keyword.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int removeKeyword(SqlDb* store, const QString& site, const QString& name)
{
    Keyword keyword;
    keyword.setProjectUrl(site);
    keyword.setName(name);
    QTextStream(stdout) << "removing" << Qt::endl;
    const bool removed = store->removeKeyword(&keyword);
    store->closeAtExit();
    return removed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3)
        return 2;
    ProgramOptions::instance()->load();
    SqlDb* store = SqlDb::instance();
    const QString& action = arguments.at(0);
    if (action == QLatin1String("remove-keyword"))
        return removeKeyword(store, arguments.at(1), arguments.at(2));
    if (action == QLatin1String("remove-note")) {
        const bool removed = store->removeProfileNote(arguments.at(1), arguments.at(2));
        store->closeAtExit();
        return removed ? 0 : 1;
    }
    if (action == QLatin1String("add-note") && arguments.size() == 4) {
        if (!store->appendProfileNote(arguments.at(1), arguments.at(2), QStringLiteral("n")) ||
            !store->updateProfileNote(arguments.at(1), arguments.at(2),
                                      QString(arguments.at(3).toInt(), QLatin1Char('n'))))
            return 1;
        QTextStream(stdout) << "stored" << Qt::endl;
        return app.exec();
    }
    return 2;
}
