#pragma once
// The grid of numeric cells that the process, plate, trim, actuator and price
// pages edit. Each numeric cell owns an xGridObj: the cell shows its display
// text (significant figures), the editor offers the full value, and typing is
// stored through the object. Text that is not a number leaves the value as it
// was: the grid says so in a message naming the cell, and the cell takes the
// keyboard focus again, selected, for the number to be retyped. Cells without
// an object hold plain text.
//
// Drawing: white with black text; grey when the object is not editable; blue
// text when the object shows changes and is changed; red text for an error.
#include <QMenu>
#include <QTableWidget>

#include <memory>
#include <optional>
#include <string>

#include "item/uGridObj.h"

class xUserDialogs;

class TCellGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit TCellGrid(QWidget* parent = nullptr);

  /// Puts a numeric cell at (row, col); the grid owns the object and frees it
  /// with the cell. The grid grows to hold the position.
  void SetCell(int row, int col, std::unique_ptr<xGridObj> cell);
  /// The object of a numeric cell; nullptr for a text cell or no cell.
  xGridObj* Cell(int row, int col) const;
  /// Puts a plain text cell at (row, col) that the user cannot type into.
  void SetHeading(int row, int col, const QString& text);
  /// Puts a plain text cell that the user may type into (a fluid name).
  void SetTextCell(int row, int col, const QString& text);
  /// Redraws the cells whose objects were changed by the page (`modified`).
  void RefreshCells();

  /// Offers the context menu of copy and significant-figure actions.
  void SetContextMenuEnabled(bool enabled);
  /// A results grid: the editor still shows the full value of a numeric
  /// cell, but nothing typed is stored.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  /// Entering a numeric cell that holds no value copies the value of the
  /// same row in the column to its left, so a new condition starts as a copy
  /// of the one before it. A cell holding a real 0 keeps it.
  void SetCopyLeftOnEnter(bool copy);
  /// Enter stores what was typed and goes down the column to the next cell
  /// that can be typed into, as in a grid of conditions side by side.
  void SetEnterMovesDown(bool moves);

  /// Ends cell editing and stores what was typed; false when the typing was
  /// refused (and the refusal shown).
  bool EndEdit();
  /// Where refused typing is shown; without it, the dialogs of the page
  /// that holds the grid.
  void SetDialogs(xUserDialogs* dialogs) { dialogs_ = dialogs; }
  /// The cell's name in messages: the heading of its row, then the heading
  /// of its column ("Pressure In, Maximum"); a row heading that is a bare
  /// number takes its column's heading ("Stage 2"). The grid's accessible
  /// name when the cell has no heading.
  QString CellName(int row, int col) const;
  /// A cell editor is open.
  bool Editing() const { return state() == EditingState; }
  /// The context menu, its entries enabled for the current cell. Entries by
  /// object name: actAddCondition, actRemoveCondition, actCopyRight,
  /// actCopyAllRight, actIncreaseSigFigs, actDecreaseSigFigs.
  QMenu* PrepareContextMenu();

  /// Stores text typed into (row, col): through the cell object for a
  /// numeric cell, as the text of an editable text cell. Nothing in a
  /// read-only grid. Emits CellEdited; text refused by a numeric cell emits
  /// nothing and is reported once the editor has closed.
  void StoreTyped(int row, int col, const QString& typed);

  using QTableWidget::edit;

 signals:
  /// Typed text was stored into (row, col).
  void CellEdited(int row, int col);
  /// The cell at (row, col) became the current cell.
  void CellEntered(int row, int col);
  /// An entered cell without a value took the value of its left neighbour.
  void CellFilledFromLeft(int row, int col);
  /// "Copy Right" or "Copy All Right" copied column `col` to the columns right of it.
  void CellsCopiedRight(int col);
  /// The significant figures of (row, col) were changed from the context menu.
  void SigFigsChanged(int row, int col);

 protected:
  /// Refuses the editor on a numeric cell whose object is not editable.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  /// Enter goes down the column (see SetEnterMovesDown); F2 opens the cell
  /// with the cursor after its value, to change it rather than replace it.
  void keyPressEvent(QKeyEvent* event) override;
  /// An editor ended with Enter moves down once what was typed is stored.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Entered(int row, int col);
  void CopyRight();
  void CopyAllRight();
  void StepSigFigs(int step);
  void CopyRowRight(int row, int col);
  bool RowCopyable(int row, int col) const;
  void Grow(int row, int col);
  void Place(int row, int col, QTableWidgetItem* cell);
  QString HeadingText(int row, int col) const;
  QString ColumnHeading(int col) const;
  QString RowName(int row, int col) const;
  void ReportRefusal();
  /// The current cell moves down its column to the next cell that can be typed into.
  void MoveDown();
  bool Typable(int row, int col) const;

  struct TRefusal {
    int row, col;
    std::string message;
  };
  std::optional<TRefusal> refusal_;
  xUserDialogs* dialogs_ = nullptr;
  std::unique_ptr<xUserDialogs> fallbackDialogs_;

  bool readOnly_ = false;
  bool menuEnabled_ = false;
  bool copyLeft_ = false;
  bool enterMovesDown_ = false;
  QMenu* menu_;
  QAction* addCondition_;
  QAction* removeCondition_;
  QAction* copyRight_;
  QAction* copyAllRight_;
  QAction* increaseSigFigs_;
  QAction* decreaseSigFigs_;
};
