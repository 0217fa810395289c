#include "wizard/fCharacteristic.h"

#include <QAction>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"

TfrmCharacteristic::TfrmCharacteristic(QWidget* parent, const xCharacteristic& characteristic)
    : QDialog(parent), Characteristic(characteristic) {
  setObjectName(QStringLiteral("TfrmCharacteristic"));
  setWindowTitle(QStringLiteral("Characteristic"));
  emf = Characteristic.makeEMFGraph();
  Image1 = new TPictureView(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(591, 351);
  Image1->SetPicture(*emf);
  Image1->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* save = new QAction(QStringLiteral("Save Image"), Image1);
  Image1->addAction(save);
  connect(save, &QAction::triggered, this, [this] { SaveImage(); });
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Image1);
  layout->addLayout(buttons);
}

void TfrmCharacteristic::SaveImage() {
  xUserDialogs* dialogs = Characteristic.Args.Dialogs;
  if (!dialogs) return;
  std::string path = "characteristic.svg";
  if (!dialogs->SaveFile("Save Image", "SVG picture|*.svg", ".svg", path)) return;
  try {
    emf->SaveToFile(path);
  } catch (const xError& error) {
    dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}
