#include "pdf/uPDFActuator.h"

#include <strings.h>

#include "item/uItemDocument.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFContent.h"
#include "pdf/uPDFDocBlocks.h"
#include "pdf/uPDFPagePictures.h"
#include "pdf/uPDFUtils.h"
#include "platform/uErrors.h"

namespace {

/// The load cases in their numbering: where the item keeps each.
constexpr const char* kLoadCase[7][2] = {{"closed", "airfailure"}, {"closed", "opening"},
                                         {"closed", "closing"},    {"open", "opening"},
                                         {"open", "closing"},      {"open", "airfailure"},
                                         {"mid", "modulating"}};
constexpr const char* kForceNames[6] = {"spring", "air", "packing", "line", "seat", "nett"};
/// The move from each load case's cell to the next one's in a row; they add
/// up to 0, so every row ends where it started.
constexpr double kStep[7] = {91.68, 143.76, -91.68, 137.52, -327.12, 383.52, -337.68};
constexpr double kArrowWidth = 5;

std::string Number3(pugi::xml_node parent, const char* name) {
  return SigFigText(3, ReadChildFloat(parent, name));
}

std::string Shown(const std::string& text, const char* move) {
  return PDFLiteral(text) + " Tj " + move;
}

}  // namespace

xPDFActuator::xPDFActuator(pugi::xml_node quote, pugi::xml_node item) {
  const pugi::xml_node process = item.child("process");
  const pugi::xml_node management = process.child("management");
  if (ReadChildBoolean(management, "actuatorreset")) throw xError("Actuator needs resizing.");
  if (ReadChildBoolean(management, "actuatorrecalc"))
    throw xError("Actuator needs recalculating.");

  const pugi::xml_node units = process.child("units");
  force = ReadChildText(units, "force");
  distance = ReadChildText(units, "distance");
  const std::string airsupply = ReadChildText(units, "airsupply");
  // The shut-off pressure is a difference the valve closes against, stored in
  // the figures of the pressure unit: it reads in the unit of the drops.
  const std::string pressure = ReadChildText(units, "pressuredrop");
  const pugi::xml_node a = process.child("actuator");
  const bool balanced = ReadChildBoolean(a, "balanced");
  auto with = [](const std::string& value, const std::string& unit) { return value + " " + unit; };

  HeaderField = {"Quote Number", "Tag Number"};
  // The values stand at x 185 and 425: up to the right label at 330, and up
  // to 30 points from the page's edge.
  HeaderValue = {FitHeaderValue(ReadChildText(quote, "number"), HeaderField[0], 139, 9, Shortened),
                 FitHeaderValue(ReadChildText(item, "tag"), HeaderField[1], 141, 9, Shortened)};
  GeneralField = {"Actuator Type", "Actuator Model",    "Spring",
                  "Fail Action",   "Shut off (FCI 70-2)", "Seat Material",
                  "Packing Material", "Valve Model",    "Flow Direction",
                  "Required Seat Loading", "Shut Off Pressure", "Supply Pressure",
                  "Pressure Balanced :", ""};
  GeneralValue = {ReadChildText(a, "type"),
                  ReadChildText(a, "model"),
                  ReadChildText(a, "spring"),
                  ReadChildText(a, "failaction"),
                  ReadChildText(a, "shutoff"),
                  ReadChildText(a, "seatmaterial"),
                  ReadChildText(a, "packingmaterial"),
                  ReadChildText(process.child("valve"), "name"),
                  ReadChildText(process, "flowdirn"),
                  with(Number3(a, "seatloading"), force + "/" + distance),
                  with(Number3(a, "pshutoff"), pressure),
                  with(Number3(a, "psupply"), airsupply),
                  balanced ? "Yes" : "No",
                  ""};

  auto spec = [&](const char* label, const char* name, const std::string& unit) {
    SpecField.push_back(label);
    SpecValue.push_back(with(Number3(a, name), unit));
  };
  spec("Stem Diameter", "stemdia", distance);
  spec("Seat Diameter", "seatdia", distance);
  if (balanced) spec("Sleeve Diameter", "sleevedia", distance);
  spec("Maximum Spring Force", "precompression", force);
  spec("Spring Rate", "springrate", force + "/" + distance);
  spec("Packing Friction", "packingfriction", force);
  spec("Stroke", "stroke", distance);

  const pugi::xml_node forces = a.child("forces");
  for (int c = 0; c < 7; ++c) {
    const pugi::xml_node loadCase = forces.child(kLoadCase[c][0]).child(kLoadCase[c][1]);
    for (int f = 0; f < 6; ++f) {
      const pugi::xml_node node = loadCase.child(kForceNames[f]);
      rForceCell& cell = Forces[c][f];
      cell.visible = ::strcasecmp(node.attribute("visible").value(), "true") == 0;
      cell.up = std::string(node.attribute("dirn").value()) == "up";
      cell.error = std::string(node.attribute("colour").value()) == "error";
      if (cell.visible) cell.value = Number3(loadCase, kForceNames[f]);
    }
  }
  imgclosed = ReadChildText(a, "imgclosed");
  imgopen = ReadChildText(a, "imgopen");
}

std::string xPDFActuator::CreatePage(bool showClosed, bool showOpen, bool showLogo) const {
  xPDFContent content;
  AddTitleBlock(content, "Actuator", eTitleLayout::Document, showLogo);
  content.Line("BT").Line("90 675 TD");
  auto pairRow = [&](const std::string& label, const std::string& rightLabel,
                     const std::string& value, const std::string& rightValue) {
    content.Line("/F3 9  Tf")
        .Line(Shown(label, "240 0  TD"))
        .Line(Shown(rightLabel, "-145 0  TD"))
        .Line("/F2 9  Tf")
        .Line(Shown(value, "240 0  TD"))
        .Line(Shown(rightValue, "-335 -12  TD"));
  };
  pairRow(HeaderField[0], HeaderField[1], HeaderValue[0], HeaderValue[1]);
  content.Line("0 -12  TD");
  for (std::size_t row = 0; row < 7; ++row)
    pairRow(GeneralField[row], GeneralField[row + 7], GeneralValue[row], GeneralValue[row + 7]);

  content.Line("95 -60  TD /F4 10  Tf")
      .Line("(Closed Position) Tj")
      .Line("147 0  TD (Open Position) Tj")
      .Line("-222 -24  TD /F4 10  Tf")
      .Line("/F2 9  Tf")
      .Line("(Air Failure) Tj 49.2 0  TD")
      .Line("(Opening) Tj 93.12 0  TD")
      .Line("(Closing) Tj 50.64 0  TD")
      .Line("(Opening) Tj 93.12 0  TD")
      .Line("(Closing) Tj 41.04 0  TD")
      .Line("(Air Failure) Tj 57.6 0  TD")
      .Line("(Throttling) Tj -415.44 -30.48  TD")
      .Line("(Spring) Tj 14.16 -19.44  TD")
      .Line("(Air) Tj -18.96 -19.44  TD")
      .Line("(Packing) Tj 13.68 -19.44  TD")
      .Line("(Line) Tj -32.64 -19.44  TD")
      .Line("(Seat Loading) Tj 8.4 -19.44  TD")
      .Line("(Net Forces) Tj 400 -19.44  TD")
      .Line("() Tj -345.04 116.64  TD")
      .Line("45.84 0  TD");
  for (int f = 0; f < 6; ++f) {
    const std::string unit = f == 4 ? force + "/" + distance : force;
    for (int c = 0; c < 7; ++c) {
      const rForceCell& cell = Forces[c][f];
      if (!cell.visible) {
        content.Line(PDFNumberText(kStep[c]) + " 0  TD");
        continue;
      }
      content.Line("/F5 7  Tf")
          .Line(std::string(cell.up ? "(\\255) Tj " : "(\\257) Tj ") +
                PDFNumberText(kArrowWidth) + " 0  TD")
          .Line(cell.error ? "/F4 7  Tf" : "/F3 7  Tf")
          .Line(PDFLiteral(cell.value + " " + unit) + " Tj")
          .Line(PDFNumberText(kStep[c] - kArrowWidth) + " 0  TD");
    }
    content.Line("0 -19.44  TD");
  }

  content.Line("-8.88 -60  TD")
      .Line("/F4 14.25 Tf")
      .Line("115.5 -14.5  TD (Specification Data) Tj")
      .Line("-115.5 -14.5  TD");
  for (std::size_t row = 0; row < SpecField.size(); ++row)
    content.Line("/F3 9  Tf")
        .Line(Shown(SpecField[row], "140 0  TD"))
        .Line("/F2 9  Tf")
        .Line(Shown(SpecValue[row], "-140 -12  TD"));
  content.Line("ET");
  if (showClosed) content.Picture("im1", 45, 145, 205, 350);
  if (showOpen) content.Picture("im2", 45, 145, 350, 350);
  content.Line("BT").Line("75 30 TD").Line("/F3 9  Tf").Line("ET");
  return content.Text();
}

std::vector<std::string> xPDFActuator::MakePDF(xPDFCombo& combo) const {
  xPagePictures pictures;
  const bool closed = !imgclosed.empty() && pictures.LoadProgramPicture(imgclosed, "im1");
  const bool open = !imgopen.empty() && pictures.LoadProgramPicture(imgopen, "im2");
  const bool logo = pictures.LoadLogo();
  combo.AddPage(CreatePage(closed, open, logo));
  pictures.PlaceOn(combo);
  std::vector<std::string> problems = pictures.Problems();
  problems.insert(problems.end(), Shortened.begin(), Shortened.end());
  return problems;
}

std::vector<std::string> xPDFActuator::MakePDF(const std::filesystem::path& file) const {
  return WriteOwnDocument(file, [this](xPDFCombo& combo) { return MakePDF(combo); });
}

void MakeActuatorDocument(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                          int /*itemNumber*/) {
  ThrowProblems(xPDFActuator(quote, item).MakePDF(combo));
}
