#include "wizard/fCellGrid.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/uNumberFormat.h"
#include "platform/uUserDialogs.h"
#include "wizard/fNumberEntry.h"

namespace {

constexpr int kRowHeight = 20;
constexpr int kMinSigFigs = 2;
constexpr int kMaxSigFigs = 5;
const QColor kNotEditable(212, 208, 200);

/// A numeric cell: owns its object and draws from it, so the text and the
/// colours always follow the object.
class TObjectItem final : public QTableWidgetItem {
 public:
  explicit TObjectItem(std::unique_ptr<xGridObj> cell)
      : QTableWidgetItem(UserType), cell_(std::move(cell)) {
    // Whether typing is allowed is decided when the editor would open, from
    // the object's `editable` of that moment.
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  }

  xGridObj* Cell() const { return cell_.get(); }

  QVariant data(int role) const override {
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(cell_->Display());
      case Qt::EditRole:
        return QString::fromStdString(cell_->Actual());
      case Qt::ForegroundRole:
        if (cell_->error) return QBrush(Qt::red);
        if (cell_->showchanged && cell_->changed) return QBrush(Qt::blue);
        return QBrush(Qt::black);
      case Qt::BackgroundRole:
        return QBrush(cell_->editable ? QColor(Qt::white) : kNotEditable);
      default:
        return QTableWidgetItem::data(role);
    }
  }

 private:
  std::unique_ptr<xGridObj> cell_;
};

/// The in-cell editor: stores through the grid, read-only in a results grid,
/// and remembered so that opening the context menu can end the editing.
class TCellDelegate final : public QStyledItemDelegate {
 public:
  explicit TCellDelegate(TCellGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* OpenEditor() const { return editor_; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setReadOnly(grid_->ReadOnly());
    editor_ = editor;
    return editor;
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      grid_->StoreTyped(index.row(), index.column(), line->text());
  }

 private:
  TCellGrid* grid_;
  mutable QPointer<QWidget> editor_;
};

TCellDelegate* Delegate(const QAbstractItemView* view) {
  return static_cast<TCellDelegate*>(view->itemDelegate());
}

}  // namespace

TCellGrid::TCellGrid(QWidget* parent) : QTableWidget(parent), menu_(new QMenu(this)) {
  setItemDelegate(new TCellDelegate(this));
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);

  const auto add = [this](const char* name, const char* text) {
    QAction* action = menu_->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  addCondition_ = add("actAddCondition", "Add Condition");
  removeCondition_ = add("actRemoveCondition", "Remove Condition");
  menu_->addSeparator();
  copyRight_ = add("actCopyRight", "Copy Right");
  copyAllRight_ = add("actCopyAllRight", "Copy All Right");
  menu_->addSeparator();
  increaseSigFigs_ = add("actIncreaseSigFigs", "Increase Significant Figures");
  decreaseSigFigs_ = add("actDecreaseSigFigs", "Decrease Significant Figures");
  // Conditions are added and removed on the analysis type page.
  addCondition_->setEnabled(false);
  removeCondition_->setEnabled(false);
  connect(copyRight_, &QAction::triggered, this, &TCellGrid::CopyRight);
  connect(copyAllRight_, &QAction::triggered, this, &TCellGrid::CopyAllRight);
  connect(increaseSigFigs_, &QAction::triggered, this, [this] { StepSigFigs(+1); });
  connect(decreaseSigFigs_, &QAction::triggered, this, [this] { StepSigFigs(-1); });

  connect(this, &QTableWidget::currentCellChanged, this,
          [this](int row, int col) { Entered(row, col); });
}

void TCellGrid::Grow(int row, int col) {
  if (row >= rowCount()) setRowCount(row + 1);
  if (col >= columnCount()) setColumnCount(col + 1);
}

void TCellGrid::Place(int row, int col, QTableWidgetItem* cell) {
  Grow(row, col);
  setItem(row, col, cell);
}

void TCellGrid::SetCell(int row, int col, std::unique_ptr<xGridObj> cell) {
  Place(row, col, new TObjectItem(std::move(cell)));
}

xGridObj* TCellGrid::Cell(int row, int col) const {
  const auto* cell = dynamic_cast<const TObjectItem*>(item(row, col));
  return cell ? cell->Cell() : nullptr;
}

void TCellGrid::SetHeading(int row, int col, const QString& text) {
  auto* cell = new QTableWidgetItem(text);
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  Place(row, col, cell);
}

void TCellGrid::SetTextCell(int row, int col, const QString& text) {
  auto* cell = new QTableWidgetItem(text);
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  Place(row, col, cell);
}

void TCellGrid::RefreshCells() {
  // Text and colours are read from the objects when drawn, so redrawing is
  // all a changed object needs.
  viewport()->update();
}

void TCellGrid::SetContextMenuEnabled(bool enabled) {
  menuEnabled_ = enabled;
}

void TCellGrid::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
}

void TCellGrid::SetCopyLeftOnEnter(bool copy) {
  copyLeft_ = copy;
}

void TCellGrid::SetEnterMovesDown(bool moves) {
  enterMovesDown_ = moves;
}

bool TCellGrid::Typable(int row, int col) const {
  if (const xGridObj* cell = Cell(row, col)) return cell->editable;
  const QTableWidgetItem* text = item(row, col);
  return text && (text->flags() & Qt::ItemIsEditable);
}

void TCellGrid::MoveDown() {
  const int col = currentColumn();
  for (int row = currentRow() + 1; col >= 0 && row < rowCount(); ++row) {
    if (!Typable(row, col)) continue;
    setCurrentCell(row, col);
    return;
  }
}

void TCellGrid::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (enter && plain && enterMovesDown_ && state() != EditingState) {
    MoveDown();
    event->accept();  // not the dialog's default button
    return;
  }
  if (event->key() == Qt::Key_F2 && state() != EditingState && currentIndex().isValid()) {
    if (edit(currentIndex(), EditKeyPressed, event))
      if (auto* line = qobject_cast<QLineEdit*>(Delegate(this)->OpenEditor())) line->end(false);
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void TCellGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The delegate ends an editor with this hint on Enter only.
  const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
  QTableWidget::closeEditor(editor, enter ? QAbstractItemDelegate::NoHint : hint);
  // Refused typing keeps the cell: its message brings the focus back to it.
  if (enter && enterMovesDown_ && !refusal_) MoveDown();
}

bool TCellGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (index.isValid() && !readOnly_) {
    const xGridObj* cell = Cell(index.row(), index.column());
    if (cell && !cell->editable) return false;
  }
  return QTableWidget::edit(index, trigger, event);
}

void TCellGrid::StoreTyped(int row, int col, const QString& typed) {
  if (readOnly_) return;
  if (xGridObj* cell = Cell(row, col)) {
    const std::string refusal = cell->SetActual(typed.toStdString());
    RefreshCells();
    if (!refusal.empty()) {
      // Shown once the editor is gone: a message box over an open editor
      // would end its editing a second time.
      refusal_ = TRefusal{
          row, col, RefusedNumberMessage(CellName(row, col).toStdString(), refusal, cell->Kept())};
      QMetaObject::invokeMethod(this, &TCellGrid::ReportRefusal, Qt::QueuedConnection);
      return;
    }
  } else if (QTableWidgetItem* text = item(row, col);
             text && (text->flags() & Qt::ItemIsEditable)) {
    text->setText(typed);
  } else {
    return;
  }
  emit CellEdited(row, col);
}

bool TCellGrid::EndEdit() {
  QWidget* editor = Delegate(this)->OpenEditor();
  if (!editor || state() != EditingState) return true;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  if (!refusal_) return true;
  ReportRefusal();
  return false;
}

void TCellGrid::ReportRefusal() {
  if (!refusal_) return;
  const TRefusal refused = *refusal_;
  refusal_.reset();
  // Tab may have opened the next cell already; the bad one comes first.
  if (QWidget* editor = Delegate(this)->OpenEditor(); editor && state() == EditingState)
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  EntryDialogs(this, dialogs_, fallbackDialogs_)
      .MessageBox(xMessageKind::Error, refused.message, {xDialogButton::Ok});
  setCurrentCell(refused.row, refused.col);
  scrollToItem(item(refused.row, refused.col));
  setFocus(Qt::OtherFocusReason);
}

QString TCellGrid::HeadingText(int row, int col) const {
  const QTableWidgetItem* cell = item(row, col);
  if (!cell || Cell(row, col) || (cell->flags() & Qt::ItemIsEditable)) return {};
  return cell->text().trimmed();
}

QString TCellGrid::ColumnHeading(int col) const {
  const QTableWidgetItem* header = horizontalHeaderItem(col);
  return header && !horizontalHeader()->isHidden() ? header->text().trimmed() : QString();
}

QString TCellGrid::RowName(int row, int col) const {
  if (const QTableWidgetItem* header = verticalHeaderItem(row);
      header && !verticalHeader()->isHidden())
    return header->text().trimmed();
  for (int c = 0; c < col; ++c) {
    const QString heading = HeadingText(row, c);
    if (heading.isEmpty()) continue;
    bool bareNumber = false;
    heading.toInt(&bareNumber);
    const QString over = ColumnHeading(c);
    return bareNumber && !over.isEmpty() ? over + QLatin1Char(' ') + heading : heading;
  }
  return {};
}

QString TCellGrid::CellName(int row, int col) const {
  QString colName = ColumnHeading(col);
  if (colName.isEmpty() && row > 0) colName = HeadingText(0, col);
  QStringList parts;
  for (const QString& part : {RowName(row, col), colName})
    if (!part.isEmpty()) parts << part;
  return parts.isEmpty() ? accessibleName() : parts.join(QStringLiteral(", "));
}

void TCellGrid::Entered(int row, int col) {
  if (row < 0 || col < 0) return;
  xGridObj* cell = Cell(row, col);
  const xGridObj* left = col > 0 ? Cell(row, col - 1) : nullptr;
  if (copyLeft_ && cell && cell->empty && left && !left->empty) {
    cell->SetValue(left->val);
    RefreshCells();
    emit CellFilledFromLeft(row, col);
  }
  emit CellEntered(row, col);
}

void TCellGrid::mousePressEvent(QMouseEvent* event) {
  // The cell under the pointer becomes current before anything else, so the
  // context menu acts on the cell that was clicked.
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && event->button() != Qt::LeftButton) {
    if (!EndEdit()) return;  // the refused cell keeps the focus
    setCurrentCell(index.row(), index.column());
  }
  QTableWidget::mousePressEvent(event);
}

void TCellGrid::contextMenuEvent(QContextMenuEvent* event) {
  if (!menuEnabled_) {
    event->ignore();
    return;
  }
  if (!EndEdit()) return;
  PrepareContextMenu()->exec(event->globalPos());
}

QMenu* TCellGrid::PrepareContextMenu() {
  const int row = currentRow(), col = currentColumn();
  const xGridObj* cell = Cell(row, col);
  const bool notLast = col >= 0 && col < columnCount() - 1;
  copyRight_->setEnabled(notLast && RowCopyable(row, col));
  copyAllRight_->setEnabled(notLast);
  increaseSigFigs_->setEnabled(cell && cell->sigfig < kMaxSigFigs);
  decreaseSigFigs_->setEnabled(cell && cell->sigfig > kMinSigFigs);
  return menu_;
}

bool TCellGrid::RowCopyable(int row, int col) const {
  // The user's own inputs are copied: the rows the user may type into (a
  // property row only while its override is on). Computed rows follow.
  const xGridObj* cell = Cell(row, col);
  return cell && cell->editable;
}

void TCellGrid::CopyRowRight(int row, int col) {
  const xGridObj* from = Cell(row, col);
  for (int right = col + 1; right < columnCount(); ++right) {
    if (xGridObj* to = Cell(row, right)) {
      to->SetValue(from->val);
      to->SetSigFigs(from->sigfig);
    }
  }
}

void TCellGrid::CopyRight() {
  const int row = currentRow(), col = currentColumn();
  if (!RowCopyable(row, col)) return;
  CopyRowRight(row, col);
  RefreshCells();
  emit CellsCopiedRight(col);
}

void TCellGrid::CopyAllRight() {
  const int col = currentColumn();
  if (col < 0) return;
  for (int row = 0; row < rowCount(); ++row)
    if (RowCopyable(row, col)) CopyRowRight(row, col);
  RefreshCells();
  emit CellsCopiedRight(col);
}

void TCellGrid::StepSigFigs(int step) {
  const int row = currentRow(), col = currentColumn();
  xGridObj* cell = Cell(row, col);
  if (!cell) return;
  const int figures =
      step > 0 ? std::min(kMaxSigFigs, cell->sigfig + 1) : std::max(kMinSigFigs, cell->sigfig - 1);
  cell->SetSigFigs(figures);
  RefreshCells();
  emit SigFigsChanged(row, col);
}
