// Every picture that the windows' code and forms name by resource path is
// compiled in and loads. The names are read from the sources, so a new
// reference without its picture fails here.

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Pictures that the panel style asks for but that the program deliberately
// does not ship: the style falls back to drawing without them. Names with
// "<" are patterns in comments, not names.
bool deliberatelyAbsent(const QString& name)
{
    return name.startsWith(QLatin1String(":/core/images/")) || name.contains(QLatin1Char('<'));
}

QSet<QString> referencedNames()
{
    // A quoted resource path in code, or the text of a <pixmap>/<normaloff> in a form.
    static const QRegularExpression inCode(QStringLiteral("\"(:/?[^\"%\\n]+\\.(?:png|jpg|gif|svg))\""));
    static const QRegularExpression inForm(QStringLiteral("<(?:pixmap|normaloff)>([^<]+)<"));
    QSet<QString> names;
    for (const char* folder : {"app", "dialogs", "charts", "style", "core", "net", "platform"}) {
        QDirIterator it(QStringLiteral(QUORVANE_SOURCE_DIR "/") + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const auto* pattern : {&inCode, &inForm}) {
                auto matches = pattern->globalMatch(text);
                while (matches.hasNext())
                    names << matches.next().captured(1);
            }
        }
    }
    return names;
}

} // namespace

class TestFrameResources : public QObject
{
    Q_OBJECT

private slots:
    void everyReferencedPictureLoads_data();
    void everyReferencedPictureLoads();
    void framePictureSizes_data();
    void framePictureSizes();
};

void TestFrameResources::everyReferencedPictureLoads_data()
{
    QTest::addColumn<QString>("name");
    QSet<QString> names = referencedNames();
    // Named by windows that are still being built (the pop-up notice, the report logo).
    names << QStringLiteral(":bulb green.png") << QStringLiteral(":quorvane.png");
    QVERIFY(names.size() > 40);
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    for (const QString& name : sorted)
        if (!deliberatelyAbsent(name))
            QTest::newRow(qPrintable(name)) << name;
}

void TestFrameResources::everyReferencedPictureLoads()
{
    QFETCH(QString, name);
    QVERIFY2(QFile::exists(name), qPrintable(name));
    QVERIFY2(!QImage(name).isNull(), qPrintable(name));
}

void TestFrameResources::framePictureSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("splash banner") << ":/load-bg.png" << QSize(450, 200);
    QTest::newRow("about banner") << ":/about-bg.png" << QSize(450, 200);
    QTest::newRow("green light") << ":/allUpdated.png" << QSize(16, 16);
    QTest::newRow("yellow light") << ":/partialUpdated.png" << QSize(16, 16);
    QTest::newRow("red light") << ":/noUpdated.png" << QSize(16, 16);
    QTest::newRow("tray") << ":/app-icon16.png" << QSize(16, 16);
}

void TestFrameResources::framePictureSizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QCOMPARE(QImage(name).size(), size);
}

QTEST_GUILESS_MAIN(TestFrameResources)
#include "tst_frameresources.moc"
