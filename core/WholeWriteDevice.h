#pragma once

#include <QIODevice>

// Hands every byte written to it on to a file device, or fails. A file
// device takes a write that the system cut short (a disk that filled part-way
// through it) as a shorter write and sets no error; streams and painters
// that write through a device (QTextStream, QPdfWriter) take the shorter
// count as done, and the bytes left over would go missing without a word.
// Here the rest is offered again, so that the file meets the failure itself,
// with the system's reason.
class WholeWriteDevice : public QIODevice
{
public:
    // target stays owned by the caller and must outlive this device.
    explicit WholeWriteDevice(QIODevice* target);

    // Opens for writing (unbuffered: the target buffers).
    bool open();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 length) override;

private:
    QIODevice* m_target;
};
