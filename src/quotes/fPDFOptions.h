#pragma once
// The "PDF Options" dialog: which documents the selected items contribute to
// the quote's PDF. The caller sets `Options` before showing it and reads it
// back when the dialog was accepted.
#include <QDialog>

class QCheckBox;
class QPushButton;

class TPDFOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TPDFOptions(QWidget* parent = nullptr);

  /// Bits of PdfOption: valve, actuator, trim, spec sheet, installed performance.
  int Options = 0;

  QCheckBox* chkInclude = nullptr;
  QCheckBox* chkValve = nullptr;
  QCheckBox* chkActuator = nullptr;
  QCheckBox* chkTrim = nullptr;
  QCheckBox* chkSpecSheet = nullptr;
  QCheckBox* chkInstalled = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void IncludeClicked(bool included);
  void Accept();
};
