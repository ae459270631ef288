#include "core/WholeWriteDevice.h"

WholeWriteDevice::WholeWriteDevice(QIODevice* target) : m_target(target) {}

bool WholeWriteDevice::open()
{
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WholeWriteDevice::readData(char*, qint64)
{
    return -1;
}

qint64 WholeWriteDevice::writeData(const char* data, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const qint64 written = m_target->write(data + done, length - done);
        if (written <= 0) {
            // Part of it may be in the file: the file is given up anyway.
            setErrorString(m_target->errorString());
            return -1;
        }
        done += written;
    }
    return done;
}
