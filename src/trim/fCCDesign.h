#pragma once
// The cavitation-control section page ("Cavitation Control"): the section's
// flow coefficient and stroke, and for engineering users its holes.
#include <string>

#include "wizard/fFramePage.h"

class QSpinBox;
class QWidget;
class TCellGrid;

class TCCDesign : public TFramePage {
  Q_OBJECT

 public:
  TCCDesign(QWidget* owner, const xPageArgs& arguments, int _section);
  static std::string GetHeading() { return "Cavitation Control"; }

  TCellGrid* gridCv = nullptr;
  QWidget* panelEngineering = nullptr;
  QSpinBox* edtHoles = nullptr;
  TCellGrid* gridHoleDia = nullptr;
  bool Loading = false;
  int Section = 1;

 private:
  void ShowSection();
};
