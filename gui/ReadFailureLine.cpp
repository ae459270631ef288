/*
 * Keeps a list of the parts whose last read failed, each with its sentence and whether damage
 * caused it; each tell updates that list and rebuilds the label's text and visibility from it.
 */
#include "gui/ReadFailureLine.h"

#include "core/store/DamageWatch.h"
#include "gui/DamageBox.h"

#include <QStringList>

#include <algorithm>

ReadFailureLine::ReadFailureLine(QWidget* parent) : QLabel(parent)
{
    // The file's path is shown as it is, whatever it holds.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As high as its text, whatever room the window has to spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    hide();
}

bool ReadFailureLine::tell(const DamageWatch& reads, const QString& sentence)
{
    const bool failed = reads.metDamage();
    // Damage met since reads counts both as the failure and as its cause.
    tell(failed, failed, sentence);
    return failed;
}

void ReadFailureLine::tell(bool failed, bool damaged, const QString& sentence)
{
    // Parts are matched by sentence, so a part failing again keeps its first place and only
    // updates its damaged flag.
    const auto part = std::find_if(m_unread.begin(), m_unread.end(),
                                   [&sentence](const Unread& unread) { return unread.sentence == sentence; });
    if (!failed) {
        if (part != m_unread.end())
            m_unread.erase(part);
    } else if (part != m_unread.end()) {
        part->damaged = damaged;
    } else {
        m_unread.append({sentence, damaged});
    }
    showUnread();
}

void ReadFailureLine::showUnread()
{
    QStringList sentences;
    bool damaged = false;
    for (const Unread& unread : std::as_const(m_unread)) {
        sentences.append(unread.sentence);
        damaged = damaged || unread.damaged;
    }
    if (!m_unread.isEmpty()) {
        const QString text = sentences.join(QLatin1Char(' '));
        // Any damaged part wraps the whole joined text once, e.g. two failures, one damaged, give
        // one DamageBox text.
        setText(damaged ? DamageBox::text(text) : text);
    }
    setVisible(!m_unread.isEmpty());
}
