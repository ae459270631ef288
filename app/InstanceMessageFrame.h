#pragma once

#include <QByteArray>
#include <QString>

// The wire form of a single-instance message: a 4-byte big-endian length and
// the UTF-8 text. The length makes an empty message a real frame, so that a
// plain second launch is still delivered; the cap keeps a stranger's bytes
// from filling the running instance's memory.
class InstanceMessageFrame
{
public:
    // Largest text accepted, in UTF-8 bytes.
    static constexpr int maxPayload = 64 * 1024;
    // The byte the receiver answers with once it has taken a whole frame.
    static constexpr char acknowledgement = '\x06';

    enum class Result { Incomplete, Complete, Invalid };

    static QByteArray encode(const QString& message);
    // Takes one frame from the front of buffer. Complete: message is set and
    // the frame removed. Invalid: the declared size is beyond the cap.
    static Result take(QByteArray& buffer, QString* message);
};
