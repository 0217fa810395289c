#pragma once
// The quote's item grid: a fixed heading row and numbered first column, rows
// selected whole, moved by dragging their number, and only the description
// and tag typed into. Tab and Backtab go from one typed cell to the next
// across the rows, opening each for typing; what was typed is kept on leaving.
#include <QTableWidget>

#include <string>
#include <vector>

#include "quotes/uItemRows.h"

class TItemGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit TItemGrid(QWidget* parent = nullptr);

  /// Shows the rows: one text per column each; no rows gives one empty row.
  /// Cells are rewritten in place, so that a cell being typed into stays open.
  void SetRows(const std::vector<std::vector<QString>>& rows);
  /// Colours the status cell of each row (from the top) by its status.
  void ShowStatuses(const std::vector<xItemStatus>& statuses);
  /// The selected data rows, numbered from 1, top to bottom.
  std::vector<int> SelectedRows() const;
  /// Commits what is being typed into a cell, as leaving the cell would.
  void CommitEditing();
  /// A cell is open for typing.
  bool Editing() const { return state() == EditingState; }
  /// Marks the tag cells of each group of rows (from 1) that share a tag.
  void MarkDuplicateTags(const std::vector<std::vector<int>>& groups);
  /// Marks the selling price of each row (from the top) with a note, in
  /// orange as the price page names another list, the note its tooltip.
  void MarkOtherPriceLists(const std::vector<std::string>& notes);

 signals:
  /// Row `from` was dragged to row `to` (both from 1).
  void RowMoved(int from, int to);

 protected:
  /// Tab and Backtab step between the typed cells only.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  /// Tab and Backtab open the cell they reach for typing.
  bool focusNextPrevChild(bool next) override;
  /// Tab past the last typed cell (Backtab before the first) goes on to the
  /// next control once the cell is stored.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  /// The next (or previous) typed cell after `from` in reading order;
  /// invalid past the last (or before the first).
  QModelIndex TypedCellAfter(const QModelIndex& from, bool forward) const;

  int dragRow_ = -1;
};
