#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// One entry of a chart legend: a colour and the name of the engine variant
// drawn in it. The legend makes and owns its entries.
class ColorItem : public QObject
{
    Q_OBJECT

public:
    explicit ColorItem(QObject* parent = nullptr);

    QColor color = Qt::black;
    QString text = QStringLiteral("");
};
