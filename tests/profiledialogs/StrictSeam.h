#pragma once

#include "gui/ModalSeam.h"

#include <QLatin1Char>
#include <QRegularExpression>
#include <QString>
#include <QTest>

// Every test of these dialogs runs with a strict modal seam: a box nobody
// queued an answer for is an error, and so is an answer left over. A by-name
// slot of a form that finds no signal fails the test as well.
struct StrictSeam
{
    static void begin()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No matching signal")));
        ModalSeam::reset();
        ModalSeam::setStrict(true);
    }

    // What went wrong with the boxes of the test; empty when nothing did.
    static QString end()
    {
        QStringList problems = ModalSeam::errors();
        if (ModalSeam::pendingAnswers() > 0)
            problems.append(QStringLiteral("%1 queued answers were not used").arg(ModalSeam::pendingAnswers()));
        ModalSeam::reset();
        return problems.join(QLatin1Char('\n'));
    }
};
