#include "reports/PdfFile.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPdfWriter>

namespace {

// One device unit is one point.
constexpr int kPointsPerInch = 72;

} // namespace

PdfFile::PdfFile(const QString& path) : m_file(path) {}

PdfFile::~PdfFile()
{
    // An unfinished file is given up: the painter stops writing into it and
    // the save file removes what it wrote.
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_file.cancel();
}

QPageSize PdfFile::paperOfPoints(const QSizeF& points)
{
    // Exactly: a size near a standard paper must not turn into that paper.
    return QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

bool PdfFile::begin(const QPageSize& paper)
{
    if (!m_file.open())
        return false;
    m_writer = std::make_unique<QPdfWriter>(m_file.device());
    m_writer->setResolution(kPointsPerInch);
    m_writer->setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    if (!m_painter.begin(m_writer.get())) {
        m_writer.reset();
        m_file.cancel();
        return false;
    }
    return true;
}

QSize PdfFile::pageSize() const
{
    return m_writer ? m_writer->pageLayout().paintRectPixels(kPointsPerInch).size() : QSize();
}

void PdfFile::newPage()
{
    if (m_writer)
        m_writer->newPage();
}

void PdfFile::endPainting()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PdfFile::commit()
{
    if (!m_file.isOpen())
        return false;
    endPainting();
    m_writer.reset();
    return m_file.commit();
}
