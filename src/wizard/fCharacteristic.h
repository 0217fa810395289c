#pragma once
// The characteristic viewer: the picture of the chosen valve's characteristic
// with the operating points, saved as a vector picture on request.
#include <QDialog>
#include <QPushButton>

#include <memory>

#include "platform/uVectorPicture.h"
#include "sizing/uCharacteristic.h"
#include "wizard/fPictureView.h"

class TfrmCharacteristic : public QDialog {
  Q_OBJECT

 public:
  /// Draws the picture at once; the characteristic stays the caller's.
  TfrmCharacteristic(QWidget* parent, const xCharacteristic& characteristic);

  /// "Save Image": asks where through the page's dialogs and writes the picture.
  void SaveImage();

  TPictureView* Image1;
  QPushButton* btnClose;
  std::unique_ptr<xVectorPicture> emf;

 private:
  const xCharacteristic& Characteristic;
};
