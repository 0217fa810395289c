#pragma once
// The cavitation-control section page ("Cavitation Control"): the section's
// flow coefficients (its holes alone, and with the seat as the valve's), its
// stroke, its holes, and how the largest drop falls through holes and seat.
#include <string>

#include "wizard/fFramePage.h"

class QLabel;
class QSpinBox;
class QWidget;
class TCellGrid;
class TPictureView;

class TCCDesign : public TFramePage {
  Q_OBJECT

 public:
  TCCDesign(QWidget* owner, const xPageArgs& arguments, int _section);
  static std::string GetHeading() { return "Cavitation Control"; }

  /// The holes' own flow coefficient (`vc`) and the section's stroke.
  TCellGrid* gridCv = nullptr;
  /// The section's part of the valve coefficient and the seat's coefficient.
  TCellGrid* gridValveCv = nullptr;
  /// What each flow coefficient is.
  QLabel* lblCvMeaning = nullptr;
  /// The holes; their count is edited by engineering users only.
  QWidget* panelEngineering = nullptr;
  QSpinBox* edtHoles = nullptr;
  TCellGrid* gridHoleDia = nullptr;
  /// The governing condition's pressures: inlet, after the holes, outlet,
  /// and the holes' share of the drop.
  QLabel* lblProfile = nullptr;
  TCellGrid* gridProfile = nullptr;
  TPictureView* ImageGraph = nullptr;
  bool Loading = false;
  int Section = 1;

 private:
  void ShowSection();
  void ShowProfile();
};
