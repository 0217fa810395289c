// Draws the picture of every inherent characteristic in the reference
// database from its default curve, under the file name its ValveChar row
// gives, into the program folder; then touches a stamp file for the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "models/uCurves.h"
#include "platform/uErrors.h"
#include "platform/uVectorPicture.h"
#include "reference/uDatabase.h"

namespace {

constexpr double kSize = 2400;             // square picture, units
constexpr double kLeft = 260, kTop = 160;  // plot area
constexpr double kRight = 2260, kBottom = 2000;

void DrawFrame(xVectorPicture& picture) {
  picture.Pen = {xColor{192, 192, 192}, 6, xPenStyle::Solid};
  for (int i = 1; i < 10; ++i) {
    const double x = kLeft + (kRight - kLeft) * i / 10, y = kTop + (kBottom - kTop) * i / 10;
    picture.Line(x, kTop, x, kBottom);
    picture.Line(kLeft, y, kRight, y);
  }
  picture.Pen = {clBlack, 10, xPenStyle::Solid};
  picture.Rectangle(kLeft, kTop, kRight, kBottom);
  picture.Font.Size = 110;
  picture.TextOut(kLeft - 60, kBottom + 20, "0");
  picture.TextOut(kRight - 130, kBottom + 20, "100");
  picture.TextOut(kLeft - 230, kTop - 10, "Cv");
}

xVectorPicture PictureOf(const std::string& curveText, const std::string& title) {
  xVectorPicture picture(kSize, kSize);
  DrawFrame(picture);
  picture.Pen = {clRed, 24, xPenStyle::Solid};
  xBezierCurve(curveText, cCurveFunction_x).Draw(picture, kLeft, kTop, kRight, kBottom);
  picture.Font.Size = 130;
  picture.TextOut(kLeft + 20, kBottom + 150, title);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: dorvik_mkpictures DORVIK.db PROGRAM_FOLDER STAMP\n");
    return 2;
  }
  try {
    const xDBConnection db(argv[1]);
    xQuery chars(db, "select Display, Picture, DefaultChar from ValveChar order by ID;");
    chars.Open();
    for (; !chars.Eof(); chars.Next()) {
      const std::string file = chars.FieldByName("Picture").AsString();
      if (file.empty() || file == "<none>") continue;
      const std::filesystem::path path = std::filesystem::path(argv[2]) / file;
      std::filesystem::create_directories(path.parent_path());
      PictureOf(chars.FieldByName("DefaultChar").AsString(), chars.FieldByName("Display").AsString())
          .SaveToFile(path);
    }
    std::ofstream(argv[3]) << "characteristic pictures\n";
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dorvik_mkpictures: %s\n", error.what());
    return 1;
  }
  return 0;
}
