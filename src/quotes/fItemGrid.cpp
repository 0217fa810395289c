#include "quotes/fItemGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <set>

namespace {
constexpr int kRowHeight = 18;
// Light red: a tag that another item of the quote carries as well.
const QColor kDuplicateTagColour(255, 199, 199);
// Orange: the price page's caption of an item priced by another list.
const QColor kOtherPriceListColour(176, 96, 0);

bool Typed(int column) {
  return column == ItemColumn::Description || column == ItemColumn::Tag;
}

/// Green when the item is ready to quote, amber while something is to be
/// revisited, red when the valve itself is not sized or out of date.
QColor StatusColour(xItemStatus status) {
  switch (status) {
    case xItemStatus::Sized:
      return {198, 239, 206};
    case xItemStatus::Incomplete:
      return {255, 235, 156};
    case xItemStatus::ActuatorToRevisit:
    case xItemStatus::SpecSheetToRevisit:
    case xItemStatus::ActuatorAndSpecSheetToRevisit:
      return {255, 214, 153};
    case xItemStatus::NotSized:
    case xItemStatus::NeedsResizing:
      return {255, 170, 170};
  }
  return {};
}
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
  setRowCount(rows.empty() ? 1 : static_cast<int>(rows.size()));
  const QBrush fixed = palette().button();
  for (int row = 0; row < rowCount(); ++row) {
    for (int column = 0; column < columnCount(); ++column) {
      const auto r = static_cast<std::size_t>(row);
      const auto c = static_cast<std::size_t>(column);
      QTableWidgetItem* cell = item(row, column);
      if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
      }
      cell->setText(r < rows.size() && c < rows[r].size() ? rows[r][c] : QString());
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (!rows.empty() && Typed(column)) flags |= Qt::ItemIsEditable;
      cell->setFlags(flags);
      cell->setToolTip({});
      cell->setData(Qt::ForegroundRole, {});
      cell->setData(Qt::FontRole, {});
      if (column == ItemColumn::Number) {
        cell->setBackground(fixed);
        cell->setTextAlignment(Qt::AlignCenter);
      } else {
        cell->setData(Qt::BackgroundRole, {});
      }
      // Figures line up on the right, as in the price sheet.
      if (column == ItemColumn::RequiredCv || column == ItemColumn::SellingPrice)
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  blockSignals(blocked);
}

void TItemGrid::ShowStatuses(const std::vector<xItemStatus>& statuses) {
  const bool blocked = blockSignals(true);
  for (std::size_t row = 0; row < statuses.size(); ++row)
    if (QTableWidgetItem* cell = item(static_cast<int>(row), ItemColumn::Status))
      cell->setBackground(StatusColour(statuses[row]));
  blockSignals(blocked);
}

void TItemGrid::MarkDuplicateTags(const std::vector<std::vector<int>>& groups) {
  const bool blocked = blockSignals(true);
  for (const auto& rows : groups) {
    for (const int row : rows) {
      QTableWidgetItem* cell = item(row - 1, ItemColumn::Tag);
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

void TItemGrid::MarkOtherPriceLists(const std::vector<std::string>& notes) {
  const bool blocked = blockSignals(true);
  for (std::size_t row = 0; row < notes.size(); ++row) {
    QTableWidgetItem* cell = item(static_cast<int>(row), ItemColumn::SellingPrice);
    if (!cell || notes[row].empty()) continue;
    QFont bold = font();
    bold.setBold(true);
    cell->setForeground(kOtherPriceListColour);
    cell->setFont(bold);
    cell->setToolTip(QString::fromStdString(notes[row]));
  }
  blockSignals(blocked);
}

void TItemGrid::CommitEditing() {
  if (!Editing()) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QModelIndex TItemGrid::TypedCellAfter(const QModelIndex& from, bool forward) const {
  const int columns = columnCount();
  int at =
      from.isValid() ? from.row() * columns + from.column() : (forward ? -1 : rowCount() * columns);
  for (at += forward ? 1 : -1; at >= 0 && at < rowCount() * columns; at += forward ? 1 : -1) {
    const QModelIndex index = model()->index(at / columns, at % columns);
    if (index.flags() & Qt::ItemIsEditable) return index;
  }
  return {};
}

QModelIndex TItemGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action == MoveNext || action == MovePrevious)
    return TypedCellAfter(currentIndex(), action == MoveNext);
  return QTableWidget::moveCursor(action, modifiers);
}

bool TItemGrid::focusNextPrevChild(bool next) {
  // While a cell is open the editor's own Tab ends it and opens the next one.
  const QModelIndex before = currentIndex();
  if (!QTableWidget::focusNextPrevChild(next)) return false;
  if (currentIndex() != before && !Editing() && hasFocus()) edit(currentIndex());
  return true;
}

void TItemGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool next = hint == QAbstractItemDelegate::EditNextItem;
  const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
  if ((next || previous) && !TypedCellAfter(currentIndex(), next).isValid()) {
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    QWidget::focusNextPrevChild(next);
    return;
  }
  QTableWidget::closeEditor(editor, hint);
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
