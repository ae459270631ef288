// The main window's texts stay in its translation context, "MainWindow",
// whichever class shows them (its commands, its cells, its import progress):
// a language file made for the window's texts translates them all. Read as
// a translator reads them, with lupdate over the sources.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

class TestWindowTextContexts : public QObject
{
    Q_OBJECT

private slots:
    void windowTextsAreInTheWindowsContext();
};

namespace {

const QString kSourceRoot = QStringLiteral(QUORVANE_SOURCE_DIR);

// The windows of their own that app/ holds, by the files their texts are in.
const QMap<QString, QString> kOwnWindowContexts = {
    {QStringLiteral("app/LoadingSplash.ui"), QStringLiteral("LoadingSplash")},
    {QStringLiteral("app/main.cpp"), QStringLiteral("LoadingSplash")},
    {QStringLiteral("app/PopupMessage.ui"), QStringLiteral("PopupMessage")},
};

// Each text lupdate finds, as "file: context: text".
QStringList extractedTexts(const QString& tsFile)
{
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList texts;
    QString context;
    QString source;
    QStringList files;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("location"))
            files.append(QDir(kSourceRoot)
                             .relativeFilePath(QDir(QFileInfo(tsFile).path())
                                                   .absoluteFilePath(xml.attributes().value("filename").toString())));
        else if (xml.isStartElement() && xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            for (const QString& path : std::as_const(files))
                texts.append(path + QStringLiteral(": ") + context + QStringLiteral(": ") + source);
            files.clear();
        }
    }
    return texts;
}

} // namespace

void TestWindowTextContexts::windowTextsAreInTheWindowsContext()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString ts = folder.filePath(QStringLiteral("texts.ts"));
    // The source root on the include path, as the build has it: lupdate then
    // sees the contexts that classes declare in their headers.
    QProcess lupdate;
    lupdate.setWorkingDirectory(kSourceRoot);
    lupdate.start(QStringLiteral(QUORVANE_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-I"), kSourceRoot, QStringLiteral("app"),
                   QStringLiteral("dialogs/profilefiles/ProfileListImportJob.cpp"), QStringLiteral("-ts"), ts});
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);

    const QStringList texts = extractedTexts(ts);
    // The window's commands and its cells have a few hundred texts.
    QVERIFY2(texts.size() > 300, qPrintable(QString::number(texts.size())));
    QStringList elsewhere;
    for (const QString& text : texts) {
        const QString path = text.section(QStringLiteral(": "), 0, 0);
        const QString context = text.section(QStringLiteral(": "), 1, 1);
        if (context != kOwnWindowContexts.value(path, QStringLiteral("MainWindow")))
            elsewhere.append(text);
    }
    QVERIFY2(elsewhere.isEmpty(), qPrintable(QString::number(elsewhere.size()) + QStringLiteral(" texts elsewhere:\n") +
                                             elsewhere.mid(0, 20).join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestWindowTextContexts)
#include "tst_windowtextcontexts.moc"
