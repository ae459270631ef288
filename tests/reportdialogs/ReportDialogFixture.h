#pragma once

#include "core/session/ProfileSession.h"
#include "tests/reports/PdfReportFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

template <typename T> T* child(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Every choice a form shows, to see that a refusal kept them all.
inline QStringList formChoices(QWidget* dialog)
{
    QStringList seen;
    const auto onOff = [](bool on) { return on ? QStringLiteral("=on") : QStringLiteral("=off"); };
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        seen << button->objectName() + onOff(button->isChecked());
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
        seen << group->objectName() + onOff(group->isChecked());
    for (QSpinBox* spin : dialog->findChildren<QSpinBox*>())
        seen << spin->objectName() + QLatin1Char('=') + QString::number(spin->value());
    for (QDateEdit* date : dialog->findChildren<QDateEdit*>())
        seen << date->objectName() + QLatin1Char('=') + date->date().toString(Qt::ISODate);
    for (QLineEdit* line : dialog->findChildren<QLineEdit*>())
        seen << line->objectName() + QLatin1Char('=') + line->text();
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
        seen << box->objectName() + QLatin1Char('=') + box->currentText();
    for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
        for (int row = 0; row < list->count(); ++row)
            seen << list->item(row)->text() + onOff(list->item(row)->checkState() == Qt::Checked);
    }
    return seen;
}

// Presses the dialog's button twice (the second press meets the same answer:
// nothing was used up by the first): each press shows one box with title and
// a text starting with textStart, and the dialog stays open with no file
// named and every choice as before.
template <typename Dialog>
void expectRefusedTwice(Dialog& dialog, const char* button, const QString& title, const QString& textStart)
{
    const QStringList before = formChoices(&dialog);
    const auto boxesBefore = ModalSeam::calls().size();
    for (int press = 1; press <= 2; ++press) {
        ModalSeam::queueAnswer(QMessageBox::Ok);
        dialog.template findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
        // A PDF report ends from the event loop, under its progress dialog.
        QVERIFY(
            QTest::qWaitFor([&dialog] { return dialog.template findChildren<QProgressDialog*>().isEmpty(); }, 30000));
        QCOMPARE(ModalSeam::calls().size(), boxesBefore + press);
        const ModalSeam::Call box = ModalSeam::lastCall();
        QCOMPARE(box.title, title);
        QVERIFY2(box.text.startsWith(textStart), qPrintable(box.text));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.currentReportFileName(), QString());
        QCOMPARE(formChoices(&dialog), before);
    }
    QVERIFY(ModalSeam::errors().isEmpty());
}

// Two profiles with results on 2010-06-12 (the fixture's today) and a week
// earlier: widgets-shop.com with "blue widgets", "red widgets" and
// "Zebra widgets" in the group "colours" but the last, bluewidget.net with
// "widgets". The automatic export folder is the fixture's report folder.
class ReportDialogFixture : public PdfReportFixture
{
public:
    static inline const QString shop = QStringLiteral("widgets-shop.com");
    static inline const QString net = QStringLiteral("bluewidget.net");
    static inline const QString google = QStringLiteral("Google_USA_English");

    ReportDialogFixture()
    {
        setEngines(shop, {google});
        setEngines(net, {google});
        for (const QString& keyword :
             {QStringLiteral("red widgets"), QStringLiteral("blue widgets"), QStringLiteral("Zebra widgets")}) {
            addKeyword(shop, keyword);
            addResult(shop, keyword, google, 4, 6, QStringLiteral("2010-06-12 08:00:00"),
                      QStringLiteral("http://widgets-shop.com/"));
            addResult(shop, keyword, google, 6, 9, QStringLiteral("2010-06-05 08:00:00"),
                      QStringLiteral("http://widgets-shop.com/"));
        }
        addGroup(shop, QStringLiteral("colours"), {QStringLiteral("red widgets"), QStringLiteral("blue widgets")});
        addKeyword(net, QStringLiteral("widgets"));
        addResult(net, QStringLiteral("widgets"), google, 12, 15, QStringLiteral("2010-06-12 08:00:00"));
        ProgramOptions* options = ProgramOptions::instance();
        options->setAutoExportLocation(exportDir());
        options->setResultDepth(100);
        options->setIsInsertCompanyLogo(false);
    }

    // A session over the data file, loaded as it is now: the windows list
    // its profiles.
    ProfileSession* session()
    {
        m_session = std::make_unique<ProfileSession>(SqlDb::instance());
        m_session->loadProfiles();
        return m_session.get();
    }

    // A folder no one can write into: below a file.
    QString unwritableFolder()
    {
        QFile blocker(m_blockers.filePath(QStringLiteral("file")));
        if (!blocker.open(QIODevice::WriteOnly))
            qWarning("cannot make the blocking file");
        return blocker.fileName() + QStringLiteral("/reports");
    }

    static void click(QWidget* dialog, const char* buttonName)
    {
        auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(buttonName));
        QVERIFY2(button, buttonName);
        button->click();
    }

    // Waits until a report running from the event loop (under its progress
    // dialog) has ended.
    static bool waitForReportEnd(QWidget* dialog)
    {
        return QTest::qWaitFor([dialog] { return dialog->findChildren<QProgressDialog*>().isEmpty(); }, 30000);
    }

private:
    QTemporaryDir m_blockers;
    std::unique_ptr<ProfileSession> m_session;
};
