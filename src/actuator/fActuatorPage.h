#pragma once
// The actuator page of the sizing wizard: the service, the catalogue choice
// of type, size and spring, and the forces on the stem as a field of arrows.
// What the page does to the item is in uActuatorPage; this window shows its
// state and passes the user's changes to it.
#include <QPixmap>

#include <memory>
#include <vector>

#include "actuator/uActuatorPage.h"
#include "wizard/fFramePage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TCellGrid;

class TActuatorPage : public TFramePage {
  Q_OBJECT

 public:
  TActuatorPage(QWidget* owner, const xPageArgs& arguments);

  void SaveData() override;
  void OnPrev(int& Action) override;

  /// The page's logic and state.
  xActuatorPage& Logic() { return *logic_; }

  TCellGrid* gridInput = nullptr;
  TCellGrid* gridValve = nullptr;
  TCellGrid* gridSpring = nullptr;
  TCellGrid* gridCylinder = nullptr;
  TCellGrid* gridThrust = nullptr;
  QComboBox* LookupPressure = nullptr;
  QComboBox* listFailAction = nullptr;
  QComboBox* listShutOffClass = nullptr;
  QComboBox* listSeatMaterial = nullptr;
  QComboBox* listPackingMaterial = nullptr;
  QComboBox* listActType = nullptr;
  QComboBox* listActSize = nullptr;
  QComboBox* listActSpring = nullptr;
  QCheckBox* chkPressureBalanced = nullptr;
  QLabel* lblActModel = nullptr;
  QLabel* lblActAction = nullptr;
  QLabel* lblWarning = nullptr;
  QPushButton* btnResetSizing = nullptr;
  QPushButton* btnSizeActuator = nullptr;
  QLabel* ImageActClosed = nullptr;
  QLabel* ImageActOpen = nullptr;
  /// The force pictures by model row and column (1-based); nullptr where the page has none.
  QLabel* Force[8][7] = {};
  /// The value beside each force picture, with its unit; nullptr where the page has none.
  QLabel* ForceValue[8][7] = {};

 private:
  QWidget* BuildServicePanel();
  QWidget* BuildActuatorPanel();
  QWidget* BuildPicturePanel();
  QWidget* BuildForcePanel();
  TCellGrid* NewGrid(const char* name, const QStringList& rows, int columns);
  void PlaceCell(TCellGrid* grid, int row, xGridObj* cell, const QString& unit);
  QComboBox* NewList(const char* name);
  /// Runs a handler of the page logic; a failure is shown in an error box.
  template <class Handler>
  void Run(Handler handler);
  void ListActivated(QComboBox* box, xActuatorChoiceList& list, void (xActuatorPage::*handler)());
  void ShowState();
  void ShowList(QComboBox* box, const xActuatorChoiceList& list);
  void ShowForces();
  void LoadPictures();
  bool LoadPicture(QLabel* target, const std::string& location);

  std::unique_ptr<xActuatorPage> logic_;
  std::vector<QPixmap> arrows_;  ///< six arrows: black, blue, red; each up then down
  std::string shownClosed_, shownOpen_;
};
