#include "app/WidgetMapWriter.h"

#include "charts/ChartEngineColor.h"
#include "charts/ChartScene.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainterPath>
#include <QProgressBar>
#include <QTreeWidget>
#include <QSaveFile>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>

namespace {

constexpr int kWriteEveryMs = 200;

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString textOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->toPlainText();
    // How far it is, as a count: a journey waits for a run to reach a point.
    if (const auto* bar = qobject_cast<const QProgressBar*>(widget))
        return QString::number(bar->value());
    return QString();
}

void line(const QString& title, const QString& name, const char* kind, const QRect& globalRect, const QString& text,
          QByteArray& out)
{
    const QStringList fields = {oneLine(title),
                                name,
                                QString::fromLatin1(kind),
                                QString::number(globalRect.x()),
                                QString::number(globalRect.y()),
                                QString::number(globalRect.width()),
                                QString::number(globalRect.height()),
                                oneLine(text)};
    out += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
}

QRect globalRect(const QWidget* widget, const QRect& local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// The entries of menus and the menu bar, which are no widgets of their own.
void describeActions(const QString& title, const QWidget* widget, QByteArray& out)
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const auto* bar = qobject_cast<const QMenuBar*>(widget);
    if (!menu && !bar)
        return;
    for (QAction* action : widget->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QRect local = menu ? menu->actionGeometry(action) : bar->actionGeometry(action);
        line(title, action->objectName(), "QAction", globalRect(widget, local), action->text(), out);
    }
}

// The rows of a tree view's model under parent that are in view, depth first.
void describeTreeRows(const QString& title, const QTreeView* tree, const QModelIndex& parent, QByteArray& out)
{
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // The part the user sees: a row of a long text runs past the view.
        const QRect rect = tree->visualRect(index).intersected(tree->viewport()->rect());
        if (rect.isValid())
            line(title, tree->objectName(), "QTreeViewRow", globalRect(tree->viewport(), rect), index.data().toString(),
                 out);
        if (tree->isExpanded(index))
            describeTreeRows(title, tree, index, out);
    }
}

// The items of trees and lists, one line each, under the view's name.
void describeItems(const QString& title, const QWidget* widget, QByteArray& out)
{
    if (const auto* view = qobject_cast<const QTreeView*>(widget); view && !qobject_cast<const QTreeWidget*>(widget)) {
        if (view->model())
            describeTreeRows(title, view, QModelIndex(), out);
    } else if (const auto* tree = qobject_cast<const QTreeWidget*>(widget)) {
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
            const QRect rect = tree->visualItemRect(*it);
            if (rect.isValid())
                line(title, tree->objectName(), "QTreeWidgetItem", globalRect(tree->viewport(), rect),
                     (*it)->text(0), out);
        }
    } else if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
        for (int row = 0; row < list->count(); ++row) {
            const QRect rect = list->visualItemRect(list->item(row));
            if (rect.isValid())
                line(title, list->objectName(), "QListWidgetItem", globalRect(list->viewport(), rect),
                     list->item(row)->text(), out);
        }
    }
}

// The cells of tables that are in view, one line each, under the view's name.
void describeCells(const QString& title, const QTableView* table, QByteArray& out)
{
    const QAbstractItemModel* model = table->model();
    if (!model)
        return;
    const int first = qMax(0, table->rowAt(0));
    int last = table->rowAt(table->viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QRect rect = table->visualRect(index);
            if (rect.isValid() && !table->isColumnHidden(column))
                line(title, table->objectName(), "QTableCell", globalRect(table->viewport(), rect),
                     index.data().toString(), out);
        }
    }
}

// Where a table shows its cells (kind QViewport) and where each of its shown
// columns is, whole, with its header's text (kind QHeaderSection): a column
// that runs past the view's edge is cut there for the user. A view without a
// name (such as one laid over another's first column) is told apart by its
// address.
void describeColumns(const QString& title, const QTableView* table, QByteArray& out)
{
    const QString view =
        table->objectName().isEmpty()
            ? QStringLiteral("%1@%2").arg(QLatin1String(table->metaObject()->className())).arg(quintptr(table), 0, 16)
            : table->objectName();
    line(title, view, "QViewport", globalRect(table->viewport(), table->viewport()->rect()), QString(), out);
    const QHeaderView* header = table->horizontalHeader();
    if (!table->model() || !header->isVisible())
        return;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QRect local(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
        line(title, view, "QHeaderSection", globalRect(header->viewport(), local),
             table->model()->headerData(column, Qt::Horizontal).toString(), out);
    }
}

// The points of a chart that carry a tool tip (a rank on a day), as plain text.
void describeChartPoints(const QString& title, const QGraphicsView* view, QByteArray& out)
{
    if (!view->scene())
        return;
    for (const QGraphicsItem* item : view->scene()->items()) {
        if (!item->isVisible() || item->toolTip().isEmpty())
            continue;
        // Where a click reaches the point: its shape, not the rank number beside it.
        const QRect rect = view->mapFromScene(item->mapToScene(item->shape().boundingRect())).boundingRect();
        line(title, view->objectName(), "QGraphicsItem", globalRect(view->viewport(), rect),
             QTextDocumentFragment::fromHtml(item->toolTip()).toPlainText(), out);
    }
}

// The entries of a chart's legend, with the text each shows, where the view
// shows them (outside the view's area when the legend runs past it).
void describeLegendEntries(const QString& title, const QGraphicsView* view, QByteArray& out)
{
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* legend = dynamic_cast<const ChartEngineColor*>(item);
        if (!legend || !legend->isVisible())
            continue;
        for (const ChartEngineColor::EntryPlace& place : legend->entryPlaces()) {
            const QRectF inScene = legend->mapRectToScene(place.block.united(place.text));
            const QRect rect = view->mapFromScene(inScene).boundingRect();
            line(title, view->objectName(), "QLegendEntry", globalRect(view->viewport(), rect), place.label, out);
        }
    }
}

// Where a chart draws its lines and points; its legend has room outside it.
void describeChartPlot(const QString& title, const QGraphicsView* view, QByteArray& out)
{
    const auto* chart = qobject_cast<const ChartScene*>(view->scene());
    if (!chart)
        return;
    const QRect rect = view->mapFromScene(chart->plotRect()).boundingRect();
    line(title, view->objectName(), "QChartPlot", globalRect(view->viewport(), rect), QString(), out);
}

void describe(const QString& title, const QWidget* widget, QByteArray& out)
{
    describeActions(title, widget, out);
    describeItems(title, widget, out);
    if (const auto* table = qobject_cast<const QTableView*>(widget)) {
        describeCells(title, table, out);
        describeColumns(title, table, out);
    } else if (const auto* view = qobject_cast<const QGraphicsView*>(widget); view && view->scene()) {
        describeChartPoints(title, view, out);
        describeLegendEntries(title, view, out);
        describeChartPlot(title, view, out);
    }
    const QString text = textOf(widget);
    if (widget->objectName().isEmpty() && text.isEmpty())
        return;
    line(title, widget->objectName(), widget->metaObject()->className(), globalRect(widget, widget->rect()), text,
         out);
}

} // namespace

void WidgetMapWriter::startIfAsked(QObject* parent)
{
    const QString path = qEnvironmentVariable("QUORVANE_WIDGET_MAP");
    if (!path.isEmpty())
        new WidgetMapWriter(path, parent);
}

WidgetMapWriter::WidgetMapWriter(const QString& path, QObject* parent) : QObject(parent), m_path(path)
{
    connect(&m_timer, &QTimer::timeout, this, &WidgetMapWriter::write);
    m_timer.start(kWriteEveryMs);
}

void WidgetMapWriter::write()
{
    QByteArray map;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const QString title = window->windowTitle();
        QByteArray places;
        describe(title, window, places);
        // A dialog is a child of the window it was opened over: its widgets
        // are listed once, under its own title.
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            if (child->isVisible() && child->window() == window)
                describe(title, child, places);
        }
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        const QByteArray owner = '\t' + QByteArray::number(quint64(window->internalWinId())) + '\t' +
                                 QByteArray::number(origin.x()) + ',' + QByteArray::number(origin.y());
        for (const QByteArray& place : places.split('\n')) {
            if (!place.isEmpty())
                map += place + owner + '\n';
        }
    }
    if (map == m_lastWritten)
        return;
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly) && file.write(map) == map.size() && file.commit())
        m_lastWritten = map;
}
