#include "quotes/fItemGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <set>

#include "quotes/uItemRows.h"

namespace {
constexpr int kRowHeight = 18;
constexpr int kDescriptionColumn = 1;
constexpr int kTagColumn = 2;
// Light red: a tag that another item of the quote carries as well.
const QColor kDuplicateTagColour(255, 199, 199);
}  // namespace

TItemGrid::TItemGrid(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(static_cast<int>(kItemColumns.size()));
  QStringList headings;
  for (const char* heading : kItemColumns) headings << QString::fromUtf8(heading);
  setHorizontalHeaderLabels(headings);
  for (int column = 0; column < columnCount(); ++column)
    setColumnWidth(column, kItemColumnWidths[static_cast<std::size_t>(column)]);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setHighlightSections(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  SetRows({});
}

void TItemGrid::SetRows(const std::vector<std::vector<QString>>& rows) {
  const bool blocked = blockSignals(true);
  clearContents();
  setRowCount(rows.empty() ? 1 : static_cast<int>(rows.size()));
  const QBrush fixed = palette().button();
  for (int row = 0; row < rowCount(); ++row) {
    for (int column = 0; column < columnCount(); ++column) {
      const auto r = static_cast<std::size_t>(row);
      const auto c = static_cast<std::size_t>(column);
      auto* cell =
          new QTableWidgetItem(r < rows.size() && c < rows[r].size() ? rows[r][c] : QString());
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (!rows.empty() && (column == kDescriptionColumn || column == kTagColumn))
        flags |= Qt::ItemIsEditable;
      cell->setFlags(flags);
      if (column == 0) {
        cell->setBackground(fixed);
        cell->setTextAlignment(Qt::AlignCenter);
      }
      setItem(row, column, cell);
    }
  }
  blockSignals(blocked);
}

void TItemGrid::MarkDuplicateTags(const std::vector<std::vector<int>>& groups) {
  const bool blocked = blockSignals(true);
  for (const auto& rows : groups) {
    for (const int row : rows) {
      QTableWidgetItem* cell = item(row - 1, kTagColumn);
      if (!cell) continue;
      QStringList others;
      for (const int other : rows)
        if (other != row) others << QString::number(other);
      cell->setBackground(kDuplicateTagColour);
      cell->setToolTip(others.size() == 1
                           ? QStringLiteral("Item %1 has the same tag.").arg(others.front())
                           : QStringLiteral("Items %1 have the same tag.").arg(others.join(u", ")));
    }
  }
  blockSignals(blocked);
}

void TItemGrid::CommitEditing() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

std::vector<int> TItemGrid::SelectedRows() const {
  std::set<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.insert(index.row() + 1);
  return {rows.begin(), rows.end()};
}

void TItemGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  dragRow_ = event->button() == Qt::LeftButton && index.isValid() && index.column() == 0
                 ? index.row()
                 : -1;
  QTableWidget::mousePressEvent(event);
}

void TItemGrid::mouseMoveEvent(QMouseEvent* event) {
  if (dragRow_ >= 0) {
    // The row follows the number being dragged; the move itself happens on release.
    viewport()->setCursor(Qt::SizeVerCursor);
    return;
  }
  QTableWidget::mouseMoveEvent(event);
}

void TItemGrid::mouseReleaseEvent(QMouseEvent* event) {
  const int from = dragRow_;
  dragRow_ = -1;
  viewport()->unsetCursor();
  QTableWidget::mouseReleaseEvent(event);
  if (from < 0) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  const int to = index.isValid() ? index.row() : (event->position().y() < 0 ? 0 : rowCount() - 1);
  if (to != from) emit RowMoved(from + 1, to + 1);
}
