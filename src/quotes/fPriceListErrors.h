#pragma once
// What "Import Price List…" shows of a refused list: every fault with its
// cell, and below them that nothing was imported.
#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class TfrmPriceListErrors : public QDialog {
  Q_OBJECT

 public:
  TfrmPriceListErrors(const std::vector<std::string>& errors, const std::string& summary,
                      QWidget* parent = nullptr);

  QListWidget* listErrors = nullptr;
  QLabel* lblSummary = nullptr;
  QPushButton* btnClose = nullptr;
};
