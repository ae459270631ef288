/*
 * Builds the sentences the window shows about results kept for the data file. It reads the counts
 * that ResultWriteQueue reports for results left by an earlier run or written later, and picks one
 * case by the first condition that holds. Refused results that are not all explained by removed
 * keywords are split into two causes by causesOfRefusal().
 */
#include "app/KeptResultsTexts.h"

#include "app/MainWindowText.h"
#include "core/StoreProblem.h"

#include <QStringList>

// refused includes keywordGone. For example, refused 5 and keywordGone 2 give "3 result(s) could
// not be stored" followed by the sentence about the 2 whose keyword was removed.
QString KeptResultsTexts::causesOfRefusal(int refused, int keywordGone)
{
    QStringList causes;
    if (refused > keywordGone)
        causes.append(
            MainWindowText::tr("%1 result(s) could not be stored in the data file!").arg(refused - keywordGone));
    if (keywordGone > 0)
        causes.append(MainWindowText::tr("%1 result(s) were not stored because their keyword was removed after "
                                         "they were checked.")
                          .arg(keywordGone));
    return causes.join(QLatin1Char(' '));
}

QString KeptResultsTexts::ofEarlierResults(const ResultWriteQueue::EarlierResults& earlier)
{
    // A damaged file takes nothing more while Quorvane runs.
    if (earlier.waiting > 0 && earlier.problem == StoreProblem::Damaged) {
        // Every result found still waits, so no split is told.
        if (earlier.waiting == earlier.found)
            return MainWindowText::tr("%1 result(s) kept when Quorvane last ended wait beside the data file: it is "
                                      "damaged. They are kept there for a later start that can write into the data "
                                      "file.")
                .arg(earlier.waiting);
        const QString waiting = MainWindowText::tr("Of the %1 result(s) kept when Quorvane last ended, %2 wait beside "
                                                   "the data file: it is damaged. They are kept there for a later "
                                                   "start that can write into the data file.")
                                    .arg(earlier.found)
                                    .arg(earlier.waiting);
        return earlier.refused > 0 ? waiting + QLatin1Char(' ') + causesOfRefusal(earlier.refused, earlier.keywordGone)
                                   : waiting;
    }
    // The order of the checks matters: waiting cases come before stored ones, so a run that still
    // has results waiting never says that every result is stored.
    if (earlier.waiting > 0 && earlier.refused > 0)
        return MainWindowText::tr("Of the %1 result(s) kept when Quorvane last ended, %2 wait for the data file: "
                                  "%3. They are stored as soon as it can take them.")
                   .arg(earlier.found)
                   .arg(earlier.waiting)
                   .arg(StoreProblem::briefly(earlier.problem)) +
               QLatin1Char(' ') + causesOfRefusal(earlier.refused, earlier.keywordGone);
    if (earlier.waiting > 0)
        return MainWindowText::tr("%1 result(s) kept when Quorvane last ended wait for the data file: %2. They are "
                                  "stored as soon as it can take them.")
            .arg(earlier.waiting)
            .arg(StoreProblem::briefly(earlier.problem));
    // Every refusal came from the file, so one sentence names them all.
    if (earlier.refused > 0 && earlier.keywordGone == 0)
        return MainWindowText::tr("The data file took %1 of the %2 result(s) kept when Quorvane last ended, but %3 "
                                  "result(s) could not be stored in the data file!")
            .arg(earlier.stored)
            .arg(earlier.found)
            .arg(earlier.refused);
    if (earlier.refused > 0)
        return MainWindowText::tr("The data file took %1 of the %2 result(s) kept when Quorvane last ended.")
                   .arg(earlier.stored)
                   .arg(earlier.found) +
               QLatin1Char(' ') + causesOfRefusal(earlier.refused, earlier.keywordGone);
    // Reached only with nothing waiting and nothing refused.
    if (earlier.stored > 0)
        return MainWindowText::tr("The data file took the %1 result(s) kept when Quorvane last ended: every checked "
                                  "result is stored.")
            .arg(earlier.stored);
    // Empty when the earlier run left nothing: nothing found, waiting, refused or stored.
    return QString();
}

QString KeptResultsTexts::ofDelayedWritesDone(int written, int refused, int keywordGone)
{
    // For example, written 3 and refused 0 give "took the 3 kept result(s)".
    if (refused == 0)
        return MainWindowText::tr("The data file took the %1 kept result(s): every checked result is stored.")
            .arg(written);
    // Here the total is written plus refused: written 3 and refused 4 give "3 of the 7", and all 4
    // are blamed on the file.
    if (keywordGone == 0)
        return MainWindowText::tr("The data file took %1 of the %2 kept result(s), but %3 result(s) could not be "
                                  "stored in the data file!")
            .arg(written)
            .arg(written + refused)
            .arg(refused);
    // For example, written 3, refused 4 and keywordGone 1 give "3 of the 7", then 3 blamed on the
    // file and 1 on a removed keyword.
    return MainWindowText::tr("The data file took %1 of the %2 kept result(s).").arg(written).arg(written + refused) +
           QLatin1Char(' ') + causesOfRefusal(refused, keywordGone);
}

QString KeptResultsTexts::whenInMemoryOnly(const ResultWriteQueue& writes)
{
    if (!writes.keptInMemoryOnly())
        return QString();
    // The leading space lets callers append this straight after a sentence.
    return QLatin1Char(' ') +
           MainWindowText::tr("Quorvane could not keep them in a file beside the data file either: they are in "
                              "memory only and will be lost if Quorvane ends.");
}
