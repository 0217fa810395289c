/*
 * Shows and edits the valve specification through an xValveSpecsPage, which holds the choices and
 * applies the rules. The constructor builds and lays out the controls, loads the rules' state and
 * fills the controls, and only then connects signals, so building runs no handler. Each user
 * change goes through Handle, which calls one rules method and shows any xError in a message box.
 * Refresh then rewrites every control from the rules' state: the lists, pictures, descriptions,
 * recommendation, rating checks and design grids. The page is registered with the page factory
 * under PageClass::ValveSpecs during static initialisation.
 */
#include "wizard/fValveSpecsPage.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSvgRenderer>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "platform/uUserDialogs.h"
#include "wizard/fCellGrid.h"
#include "wizard/fCharEdit.h"
#include "wizard/fPageControls.h"

namespace {

// Registration happens as this namespace-scope constant is initialised, and its value is never
// read, hence maybe_unused.
[[maybe_unused]] const bool registered = RegisterPage(
    PageClass::ValveSpecs,
    [](QWidget* owner, const xPageArgs& args) { return new TValveSpecsPage(owner, args); });

// Side in pixels of both picture labels and of the SVG render, and the height of both description
// boxes.
constexpr int kPictureSize = 170;

QString Q(const std::string& text) { return QString::fromStdString(text); }

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Read-only and out of the tab order, because these boxes show results that the user does not
// type.
QLineEdit* ReadOnlyBox(QWidget* parent, const char* name) {
  auto* box = Named(new QLineEdit(parent), name);
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  return box;
}

/// A file of the program folder; empty when the catalogue names none.
QString ProgramFile(const std::string& name) {
  // A non-empty name is taken relative to ProgramFolder(). An empty name gives an empty path,
  // which callers treat as nothing to show.
  return name.empty() ? QString() : Q((ProgramFolder() / name).string());
}

/// Loads a picture file into the label, drawn to fit; a missing or unreadable
/// picture hides it.
void ShowPicture(QLabel* label, const std::string& name) {
  const QString path = ProgramFile(name);
  QPixmap pixmap;
  // An SVG is rendered to a kPictureSize square on white, and an invalid one leaves the pixmap
  // null. Any other file goes through Qt's image loading.
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
      pixmap = QPixmap(kPictureSize, kPictureSize);
      pixmap.fill(Qt::white);
      QPainter painter(&pixmap);
      renderer.render(&painter);
    }
  } else if (!path.isEmpty()) {
    pixmap.load(path);
  }
  // Scaling keeps the aspect ratio. For example, a 340×170 picture becomes 170×85 inside the fixed
  // 170×170 label.
  label->setPixmap(pixmap.isNull() ? QPixmap()
                                   : pixmap.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation));
  // The label is hidden when nothing loaded, whether the name was empty, the file was missing or
  // the data was unreadable.
  label->setVisible(!pixmap.isNull());
}

/// Loads a description file into the box; a missing one clears it.
void ShowDescription(QTextBrowser* box, const std::string& name) {
  QFile file(ProgramFile(name));
  // The name is checked first, since an empty name yields an empty path.
  if (!name.empty() && file.open(QIODevice::ReadOnly))
    box->setHtml(QString::fromUtf8(file.readAll()));
  else
    box->clear();
}

void FillCombo(QComboBox* combo, const xChoiceList& list) {
  // Blocked so that rebuilding the list emits no change signals. A list.Index of -1 leaves no item
  // selected.
  const QSignalBlocker block(combo);
  combo->clear();
  for (const std::string& item : list.Items) combo->addItem(Q(item));
  combo->setCurrentIndex(list.Index);
}

void SetMarked(QLineEdit* box, const std::string& text, bool red) {
  box->setText(Q(text));
  // Black is set explicitly so that a box shown red earlier turns back once its check passes.
  box->setStyleSheet(red ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

std::unique_ptr<xGridObj> NumberCell(bool editable) {
  auto cell = std::make_unique<xGridObj>(editable, false);
  // The value cells of both grids come from here, showing three significant figures.
  cell->SetSigFigs(3);
  return cell;
}

}  // namespace

TValveSpecsPage::TValveSpecsPage(QWidget* owner, const xPageArgs& arguments)
    : TFramePage(owner, arguments) {
  setObjectName(QStringLiteral("TValveSpecsPage"));
  // Next leads to Plates. The previous page depends on the phase, so OnPrev sets it once Specs
  // exists.
  number = 2;
  nPage = PageClass::Plates;
  pPageEnabled = true;
  nPageEnabled = true;
  Specs = std::make_unique<xValveSpecsPage>(Args);
  // OnPrev is called here only to set pPage, and the action it returns is not used.
  int action = 0;
  OnPrev(action);
  BuildControls();
  LayOut();
  // Load runs before Refresh fills the controls, and Connect comes last so that no handler runs
  // while the page is built.
  Specs->Load();
  Refresh();
  Connect();
}

void TValveSpecsPage::BuildControls() {
  listValveType = Named(new QComboBox(this), "listValveType");
  listValveTrim = Named(new QComboBox(this), "listValveTrim");
  listFlowDirection = Named(new QComboBox(this), "listFlowDirection");
  listCharacteristic = Named(new QComboBox(this), "listCharacteristic");
  listPRating = Named(new QComboBox(this), "listPRating");
  listMaterial = Named(new QComboBox(this), "listMaterial");
  btnCharacteristic = Named(new QToolButton(this), "btnCharacteristic");
  btnCharacteristic->setText(QStringLiteral("···"));
  // Stays hidden until Refresh finds that the rules allow editing the characteristic.
  btnCharacteristic->setVisible(false);

  lblRecom = Named(new QLabel(QStringLiteral("Recommended"), this), "lblRecom");
  RecomVlvType = ReadOnlyBox(this, "RecomVlvType");
  RecomVlvTrim = ReadOnlyBox(this, "RecomVlvTrim");
  lblRecomNote = Named(new QLabel(this), "lblRecomNote");
  lblRecomNote->setWordWrap(true);
  lblRecomNote->setStyleSheet(QStringLiteral("color: red;"));

  ImgValveType = Named(new QLabel(this), "ImgValveType");
  ImgValveTrim = Named(new QLabel(this), "ImgValveTrim");
  for (QLabel* img : {ImgValveType, ImgValveTrim}) {
    img->setFixedSize(kPictureSize, kPictureSize);
    img->setFrameShape(QFrame::Box);
  }
  TextValveType = Named(new QTextBrowser(this), "TextValveType");
  TextValveTrim = Named(new QTextBrowser(this), "TextValveTrim");
  for (QTextBrowser* text : {TextValveType, TextValveTrim}) text->setFixedHeight(kPictureSize);

  // Unit texts come from the item's process units and are shown in the third column. The values
  // are not converted here.
  const std::string pressureUnit = ReadChildText(Args.Item.child("process").child("units"), "pressure");
  const std::string tempUnit = ReadChildText(Args.Item.child("process").child("units"), "temp");
  gridDesign = Named(new TCellGrid(this), "gridDesign");
  // Row order is pressure, maximum temperature, minimum temperature, matching the row passed to
  // SetDesignValue and the order of values in ShowDesign.
  const char* captions[] = {"Maximum Pressure", "Maximum Temperature", "Minimum Temperature"};
  const std::string unitTexts[] = {pressureUnit, tempUnit, tempUnit};
  for (int row = 0; row < 3; ++row) {
    gridDesign->SetHeading(row, 0, QString::fromLatin1(captions[row]));
    gridDesign->SetCell(row, 1, NumberCell(true));
    gridDesign->SetHeading(row, 2, Q(unitTexts[row]));
  }
  GridSafety = Named(new TCellGrid(this), "GridSafety");
  GridSafety->SetHeading(0, 0, QStringLiteral("Safety Factor"));
  GridSafety->SetCell(0, 1, NumberCell(false));
  GridSafety->SetHeading(0, 2, QStringLiteral("%"));
  GridSafety->setToolTip(QStringLiteral(
      "Amount by which the maximum pressure allowable for the pressure rating exceeds the "
      "maximum design pressure."));
  for (TCellGrid* grid : {gridDesign, GridSafety}) {
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->setColumnWidth(0, 150);
    grid->setColumnWidth(1, 90);
    grid->setColumnWidth(2, 70);
    // The width is the three columns plus 4 pixels for the frame, 314 in all. The height is sized
    // the same way, so the grids need no scroll bars.
    grid->setFixedWidth(150 + 90 + 70 + 4);
    grid->setFixedHeight(grid->rowCount() * grid->rowHeight(0) + 4);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  Button1 = Named(new QPushButton(QStringLiteral("From Conditions"), this), "Button1");
  labelRecPRating = ReadOnlyBox(this, "labelRecPRating");
  edtMaxTempSuitable = ReadOnlyBox(this, "edtMaxTempSuitable");
  edtMinTempSuitable = ReadOnlyBox(this, "edtMinTempSuitable");
}

void TValveSpecsPage::LayOut() {
  auto* layout = new QGridLayout(this);
  layout->setHorizontalSpacing(16);

  auto* choice = new QGridLayout;
  const std::pair<const char*, QWidget*> rows[] = {{"Valve Type", listValveType},
                                                   {"Valve Trim", listValveTrim},
                                                   {"Flow Direction", listFlowDirection},
                                                   {"Characteristic", listCharacteristic}};
  int r = 0;
  for (const auto& [caption, widget] : rows) {
    choice->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
    choice->addWidget(widget, r++, 1);
  }
  // The editor button sits beside Characteristic, the fourth of the choice rows (row 3).
  choice->addWidget(btnCharacteristic, 3, 2);
  // After the loop r is 4: the recommendation is on row 4, the note on row 5 across three columns,
  // and the stretch on row 6 keeps the rows packed at the top.
  choice->addWidget(lblRecom, r, 0);
  auto* recommended = new QHBoxLayout;
  recommended->addWidget(RecomVlvType);
  recommended->addWidget(RecomVlvTrim);
  choice->addLayout(recommended, r++, 1);
  choice->addWidget(lblRecomNote, r, 0, 1, 3);
  choice->setRowStretch(r + 1, 1);

  auto* pictures = new QGridLayout;
  pictures->addWidget(ImgValveType, 0, 0);
  pictures->addWidget(TextValveType, 0, 1);
  pictures->addWidget(ImgValveTrim, 1, 0);
  pictures->addWidget(TextValveTrim, 1, 1);

  auto* body = new QGridLayout;
  body->addWidget(new QLabel(QStringLiteral("Body Material"), this), 0, 0);
  body->addWidget(listMaterial, 0, 1);
  body->addWidget(gridDesign, 1, 0, 1, 2);
  body->addWidget(Button1, 2, 0);
  body->setColumnStretch(2, 1);

  auto* rating = new QGridLayout;
  const std::pair<const char*, QWidget*> ratingRows[] = {
      {"Pressure Rating", listPRating},
      {"Recommended Rating", labelRecPRating},
      {"Maximum Temperature", edtMaxTempSuitable},
      {"Minimum Temperature", edtMinTempSuitable}};
  r = 0;
  for (const auto& [caption, widget] : ratingRows) {
    rating->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
    rating->addWidget(widget, r++, 1);
  }
  // The rating rows fill rows 0 to 3, so the safety grid goes on row 4 across both columns.
  rating->addWidget(GridSafety, r, 0, 1, 2);

  layout->addWidget(SectionHeading(QStringLiteral("Valve"), "lblHeading1", this), 0, 0);
  layout->addWidget(SectionBevel(this), 1, 0, 1, 2);
  layout->addLayout(choice, 2, 0);
  layout->addLayout(pictures, 2, 1);
  layout->addWidget(SectionHeading(QStringLiteral("Body and Pressure Rating"), "lblHeading2", this), 3, 0);
  layout->addWidget(SectionBevel(this), 4, 0, 1, 2);
  layout->addLayout(body, 5, 0);
  layout->addLayout(rating, 5, 1);
  // Row 6 and column 1 take the spare space, so the pictures and descriptions widen with the
  // window.
  layout->setRowStretch(6, 1);
  layout->setColumnStretch(1, 1);
}

void TValveSpecsPage::Connect() {
  // Each combo's activated index goes to its rules method through a pointer to member. activated
  // fires only for user picks, not for Refresh's setCurrentIndex.
  const auto choose = [this](QComboBox* combo, void (xValveSpecsPage::*select)(int)) {
    connect(combo, &QComboBox::activated, this,
            [this, select](int index) { Handle([&] { (Specs.get()->*select)(index); }); });
  };
  choose(listValveType, &xValveSpecsPage::SelectType);
  choose(listValveTrim, &xValveSpecsPage::SelectTrim);
  choose(listFlowDirection, &xValveSpecsPage::SelectFlowDirn);
  choose(listCharacteristic, &xValveSpecsPage::SelectCharacteristic);
  choose(listPRating, &xValveSpecsPage::SelectRating);
  choose(listMaterial, &xValveSpecsPage::SelectMaterial);
  connect(gridDesign, &TCellGrid::CellEdited, this, [this](int row, int col) {
    // Only column 1 holds values, and its row is passed as the design row.
    if (col == 1) Handle([&] { Specs->SetDesignValue(row, gridDesign->Cell(row, 1)->val); });
  });
  connect(Button1, &QPushButton::clicked, this, [this] { Handle([&] { Specs->FromConditions(); }); });
  connect(btnCharacteristic, &QToolButton::clicked, this, [this] { EditCharacteristic(); });
}

template <typename F>
void TValveSpecsPage::Handle(F handler) {
  // Only xError is caught. Any other exception leaves Handle before Refresh runs.
  try {
    handler();
  } catch (const xError& error) {
    // With no dialogs the error is not shown, but Refresh still runs.
    if (Args.Dialogs)
      Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
  // Refresh runs after success or failure, so the controls show the rules' state and a rejected
  // pick in a combo is undone.
  Refresh();
}

void TValveSpecsPage::Refresh() {
  const xValveSpecsPage& s = *Specs;
  FillCombo(listValveType, s.Types);
  FillCombo(listValveTrim, s.Trims);
  FillCombo(listFlowDirection, s.FlowDirns);
  FillCombo(listCharacteristic, s.Characteristics);
  FillCombo(listPRating, s.Ratings);
  FillCombo(listMaterial, s.Materials);
  btnCharacteristic->setVisible(s.CharEditable);
  ShowPicture(ImgValveType, s.TypePicture);
  ShowPicture(ImgValveTrim, s.TrimPicture);
  ShowDescription(TextValveType, s.TypeDescription);
  ShowDescription(TextValveTrim, s.TrimDescription);
  RecomVlvType->setText(Q(s.Recommendation.vlvtype));
  RecomVlvTrim->setText(Q(s.Recommendation.vlvtrim));
  lblRecomNote->setText(Q(s.RecommendationNote));
  lblRecomNote->setVisible(!s.RecommendationNote.empty());
  SetMarked(labelRecPRating, s.RecRating, s.RecRatingRed);
  // Any text other than kSuitable is shown in red.
  SetMarked(edtMaxTempSuitable, s.MaxTempCheck, s.MaxTempCheck != kSuitable);
  SetMarked(edtMinTempSuitable, s.MinTempCheck, s.MinTempCheck != kSuitable);
  ShowDesign();
}

void TValveSpecsPage::ShowDesign() {
  // The order follows the grid rows laid out in BuildControls.
  const double values[] = {Specs->Design.maxp, Specs->Design.maxt, Specs->Design.mint};
  for (int row = 0; row < 3; ++row) {
    xGridObj* cell = gridDesign->Cell(row, 1);
    cell->SetValue(values[row]);
    cell->modified = true;
  }
  GridSafety->Cell(0, 1)->SetValue(Specs->Safety);
  GridSafety->Cell(0, 1)->modified = true;
  // Redraws the cells after all values are set.
  gridDesign->RefreshCells();
  GridSafety->RefreshCells();
}

// Writing the page's choices to the item is left to the rules.
void TValveSpecsPage::SaveData() { Specs->SaveData(); }

void TValveSpecsPage::OnPrev(int& Action) {
  Action = 0;
  // Any phase other than Gas or Liquid, including an empty one, leads back to the two-phase
  // process page.
  pPage = Specs->phase == "Gas"      ? PageClass::ProcessGas
          : Specs->phase == "Liquid" ? PageClass::ProcessLiquid
                                     : PageClass::ProcessTwoPhase;
}

void TValveSpecsPage::EditCharacteristic() {
  try {
    // The editor runs modally over this window. If it fails, an error box is shown, and the page
    // is not refreshed afterwards.
    TfrmCharEdit editor(window(), Args);
    editor.exec();
  } catch (const xError& error) {
    if (Args.Dialogs)
      Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}
