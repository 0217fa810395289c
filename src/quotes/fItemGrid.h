#pragma once
// The quote's item grid: a fixed heading row and numbered first column, rows
// selected whole, moved by dragging their number, and only the description
// and tag typed into.
#include <QTableWidget>

#include <vector>

class TItemGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit TItemGrid(QWidget* parent = nullptr);

  /// Shows the rows: seven texts each; no rows gives one empty row.
  void SetRows(const std::vector<std::vector<QString>>& rows);
  /// The selected data rows, numbered from 1, top to bottom.
  std::vector<int> SelectedRows() const;
  /// Commits what is being typed into a cell, as leaving the cell would.
  void CommitEditing();
  /// Marks the tag cells of each group of rows (from 1) that share a tag.
  void MarkDuplicateTags(const std::vector<std::vector<int>>& groups);

 signals:
  /// Row `from` was dragged to row `to` (both from 1).
  void RowMoved(int from, int to);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int dragRow_ = -1;
};
