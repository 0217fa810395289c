#include "quotes/fQuoteHistory.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TfrmQuoteHistory::TfrmQuoteHistory(const std::string& number,
                                   const std::vector<xQuoteRevision>& history, QWidget* parent)
    : QDialog(parent), history_(history) {
  setObjectName(QStringLiteral("frmQuoteHistory"));
  setWindowTitle(QStringLiteral("History of ") + QString::fromStdString(number));
  auto* layout = new QVBoxLayout(this);
  RevisionView = new QTreeWidget(this);
  RevisionView->setObjectName(QStringLiteral("RevisionView"));
  RevisionView->setHeaderLabels({QStringLiteral("Revision"), QStringLiteral("Saved By"),
                                 QStringLiteral("Saved At"), QStringLiteral("Comment")});
  RevisionView->setRootIsDecorated(false);
  RevisionView->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The latest revision first: it is the one most often compared with.
  for (auto at = history_.rbegin(); at != history_.rend(); ++at) {
    auto* row = new QTreeWidgetItem(
        RevisionView,
        {QString::number(at->Revision), QString::fromStdString(at->SavedBy),
         QString::fromStdString(SavedAtText(at->SavedAt)), QString::fromStdString(at->Comment)});
    row->setData(0, Qt::UserRole, at->Revision);
  }
  for (int column = 0; column < 3; ++column) RevisionView->resizeColumnToContents(column);
  RevisionView->setColumnWidth(1, std::max(RevisionView->columnWidth(1), 90));
  layout->addWidget(RevisionView);

  auto* buttons = new QDialogButtonBox(this);
  btnOpen = buttons->addButton(QStringLiteral("Open Read-Only"), QDialogButtonBox::ActionRole);
  btnOpen->setObjectName(QStringLiteral("btnOpenRevision"));
  btnRestore =
      buttons->addButton(QStringLiteral("Restore as New Revision"), QDialogButtonBox::ActionRole);
  btnRestore->setObjectName(QStringLiteral("btnRestoreRevision"));
  buttons->addButton(QDialogButtonBox::Close);
  layout->addWidget(buttons);
  connect(btnOpen, &QPushButton::clicked, this, [this] { Finish(xHistoryChoice::OpenReadOnly); });
  connect(btnRestore, &QPushButton::clicked, this, [this] { Finish(xHistoryChoice::Restore); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(RevisionView, &QTreeWidget::itemSelectionChanged, this, &TfrmQuoteHistory::UpdateButtons);
  if (RevisionView->topLevelItemCount() > 0)
    RevisionView->setCurrentItem(RevisionView->topLevelItem(0));
  UpdateButtons();
  resize(620, 320);
}

int TfrmQuoteHistory::Revision() const {
  const QTreeWidgetItem* row = RevisionView->currentItem();
  return row ? row->data(0, Qt::UserRole).toInt() : 0;
}

void TfrmQuoteHistory::UpdateButtons() {
  const int chosen = Revision();
  const int latest = history_.empty() ? 0 : history_.back().Revision;
  btnOpen->setEnabled(chosen > 0);
  // The latest revision is the quote as it stands: there is nothing to restore.
  btnRestore->setEnabled(chosen > 0 && chosen != latest);
}

void TfrmQuoteHistory::Finish(xHistoryChoice choice) {
  choice_ = choice;
  accept();
}
