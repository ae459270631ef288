#pragma once

#include <QSet>
#include <QString>

// One copy of each text that many loaded objects hold alike: engine names,
// areas, profile addresses, check times. Qt's strings share their data when
// copied, so the items of 100,000 keywords then hold a few thousand texts
// instead of a few million. The set forgets what it holds once it grows
// large, so texts that never repeat cannot make it grow without end.
class SharedTexts
{
public:
    explicit SharedTexts(qsizetype maxTexts = 20000);

    // An equal text from the set, or text itself, now in the set.
    QString shared(const QString& text);
    void clear();

private:
    QSet<QString> m_texts;
    qsizetype m_maxTexts;
};
