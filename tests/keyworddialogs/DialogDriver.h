#pragma once

#include "gui/ModalSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <QTextEdit>

// Works the dialogs of these tests the way a user does: typing or pasting
// lines into text boxes, clicking buttons, ticking list entries with the
// space bar.
class DialogDriver
{
public:
    template <typename Widget> static Widget* child(const QWidget* dialog, const char* name)
    {
        return dialog->findChild<Widget*>(QLatin1String(name));
    }

    static void click(const QWidget* dialog, const char* buttonName)
    {
        QAbstractButton* button = child<QAbstractButton>(dialog, buttonName);
        QVERIFY2(button, buttonName);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Types the lines with Return between them, after what the box holds.
    static void typeLines(QTextEdit* box, const QStringList& lines)
    {
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, lines.at(i));
        }
    }

    // Replaces the box's text by pasting: select all, then paste (or
    // delete, for an empty text).
    static void pasteText(QTextEdit* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Delete);
            return;
        }
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }

    // Toggles the tick of each row with the space bar.
    static void toggleRows(QListWidget* list, const QList<int>& rows)
    {
        list->setFocus();
        for (int row : rows) {
            list->setCurrentRow(row);
            QTest::keyClick(list, Qt::Key_Space);
        }
    }

    static QStringList texts(const QListWidget* list)
    {
        QStringList all;
        for (int row = 0; row < list->count(); ++row)
            all.append(list->item(row)->text());
        return all;
    }

    // The last box was a refusal: an information box with one OK button,
    // the given title and text.
    static void verifyRefusal(const QString& title, const QString& text)
    {
        const ModalSeam::Call box = ModalSeam::lastCall();
        QCOMPARE(box.kind, ModalSeam::Kind::Information);
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};
