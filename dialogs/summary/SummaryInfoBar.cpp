#include "dialogs/summary/SummaryInfoBar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>

SummaryInfoBar::SummaryInfoBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_quickPrintButton = new QToolButton(this);
    m_quickPrintButton->setObjectName(QStringLiteral("toolButtonQuickPrintProfile"));
    m_quickPrintButton->setFocusPolicy(Qt::ClickFocus);
    m_quickPrintButton->setIcon(QIcon(QStringLiteral(":/pdf.png")));
    layout->addWidget(m_quickPrintButton);

    m_refreshButton = new QPushButton(tr("Refresh Table"), this);
    m_refreshButton->setObjectName(QStringLiteral("pushButtonRefreshData"));
    layout->addWidget(m_refreshButton);
    layout->addStretch(1);

    connect(m_quickPrintButton, &QToolButton::clicked, this, &SummaryInfoBar::quickPrint);
    connect(m_refreshButton, &QPushButton::clicked, this, &SummaryInfoBar::needRefreshData);
}
