/*
 * Builds a frame from a length in 4 big-endian bytes and the UTF-8 text. take() reads frames one
 * at a time from the front of a buffer that may hold part of a frame or several frames.
 */
#include "app/InstanceMessageFrame.h"

#include <QtEndian>

namespace {
constexpr int headerSize = 4;
}

QByteArray InstanceMessageFrame::encode(const QString& message)
{
    QByteArray payload = message.toUtf8();
    if (payload.size() > maxPayload)
        payload.truncate(maxPayload);
    QByteArray frame(headerSize, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame.append(payload);
    return frame;
}

InstanceMessageFrame::Result InstanceMessageFrame::take(QByteArray& buffer, QString* message)
{
    if (buffer.size() < headerSize)
        return Result::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // The cap is checked before the whole payload has arrived, so an oversized length is refused
    // without waiting for its bytes.
    if (length > quint32(maxPayload))
        return Result::Invalid;
    if (buffer.size() < headerSize + int(length))
        return Result::Incomplete;
    const QByteArray payload = buffer.mid(headerSize, int(length));
    // For example, a buffer of 4 + 5 + 2 bytes with a length of 5 gives Complete, and the 2 bytes
    // that follow stay for the next call.
    buffer.remove(0, headerSize + int(length));
    // Text ends at the first zero byte, as C strings did for older senders.
    const int zero = payload.indexOf('\0');
    *message = QString::fromUtf8(zero < 0 ? payload : payload.left(zero));
    return Result::Complete;
}
