#pragma once
// The revisions of a quote: who saved each one when, with what comment, and
// the way to open an old one read-only or restore it as the next revision.
#include <QDialog>

#include <vector>

#include "quotes/uQuoteBackend.h"

class QTreeWidget;
class QPushButton;

/// What the engineer chose in the history.
enum class xHistoryChoice { Close, OpenReadOnly, Restore };

class TfrmQuoteHistory : public QDialog {
  Q_OBJECT

 public:
  TfrmQuoteHistory(const std::string& number, const std::vector<xQuoteRevision>& history,
                   QWidget* parent = nullptr);

  xHistoryChoice Choice() const { return choice_; }
  /// The revision chosen; 0 when none.
  int Revision() const;

  QTreeWidget* RevisionView = nullptr;
  QPushButton* btnOpen = nullptr;
  QPushButton* btnRestore = nullptr;

 private:
  void Finish(xHistoryChoice choice);
  void UpdateButtons();

  std::vector<xQuoteRevision> history_;
  xHistoryChoice choice_ = xHistoryChoice::Close;
};
