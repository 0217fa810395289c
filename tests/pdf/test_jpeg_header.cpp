// Reading the frame header of JPEG pictures: pixel size and components, and a
// clear error for anything a PDF reader's DCT filter could not show.
#include <gtest/gtest.h>

#include "pdf/uJpegHeader.h"
#include "pdf_test_support.h"
#include "platform/uErrors.h"

namespace {

using namespace pdftest;

/// A marker segment: FF, marker, two length bytes, payload.
std::string Segment(unsigned char marker, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

/// A frame header payload: precision, height, width, then per component id,
/// sampling and table.
std::string Frame(int precision, int height, int width, int components) {
  std::string payload{static_cast<char>(precision),     static_cast<char>(height >> 8),
                      static_cast<char>(height & 0xFF), static_cast<char>(width >> 8),
                      static_cast<char>(width & 0xFF),  static_cast<char>(components)};
  for (int c = 1; c <= components; ++c) payload += {static_cast<char>(c), '\x11', '\0'};
  return payload;
}

const std::string kSOI = "\xFF\xD8";
const std::string kJFIF = Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
const std::string kScan = Segment(0xDA, std::string("\1\1\0\0\x3F\0", 6)) + "\x12\x34\xFF\xD9";

struct HeaderCase {
  const char* name;
  std::string bytes;
  int width, height, components;
  bool adobe;
};
void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

class JpegHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(JpegHeader, ReadsSizeAndComponents) {
  const auto& c = GetParam();
  const rJpegHeader header = ReadJpegHeader(c.bytes, "test.jpg");
  EXPECT_EQ(header.Width, c.width);
  EXPECT_EQ(header.Height, c.height);
  EXPECT_EQ(header.Components, c.components);
  EXPECT_EQ(header.Adobe, c.adobe);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, JpegHeader,
    testing::Values(
        HeaderCase{"baseline_colour", kSOI + kJFIF + Segment(0xC0, Frame(8, 480, 640, 3)) + kScan,
                   640, 480, 3, false},
        HeaderCase{"greyscale", kSOI + Segment(0xC0, Frame(8, 10, 20, 1)) + kScan, 20, 10, 1,
                   false},
        HeaderCase{"extended_sequential", kSOI + Segment(0xC1, Frame(8, 300, 200, 3)) + kScan, 200,
                   300, 3, false},
        HeaderCase{"progressive", kSOI + Segment(0xC2, Frame(8, 1, 65535, 3)) + kScan, 65535, 1, 3,
                   false},
        HeaderCase{"tables_and_comment_first",
                   kSOI + kJFIF + Segment(0xFE, "made by hand") +
                       Segment(0xDB, std::string(65, '\1')) + Segment(0xC4, std::string(17, '\0')) +
                       Segment(0xC0, Frame(8, 64, 32, 3)) + kScan,
                   32, 64, 3, false},
        HeaderCase{"fill_bytes_before_marker",
                   kSOI + "\xFF\xFF\xFF" + Segment(0xC0, Frame(8, 8, 8, 3)).substr(1) + kScan, 8, 8,
                   3, false},
        HeaderCase{"adobe_cmyk",
                   kSOI + Segment(0xEE, std::string("Adobe\0\x64\0\0\0\0\2", 12)) +
                       Segment(0xC0, Frame(8, 100, 50, 4)) + kScan,
                   50, 100, 4, true}),
    [](const auto& row) { return std::string(row.param.name); });

struct BadCase {
  const char* name;
  std::string bytes;
  const char* reason;
};
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadJpeg : public testing::TestWithParam<BadCase> {};

TEST_P(BadJpeg, IsRefusedWithAClearMessage) {
  const auto& c = GetParam();
  try {
    ReadJpegHeader(c.bytes, "drawing.jpg");
    FAIL() << "expected an error";
  } catch (const xError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("Error loading picture drawing.jpg: ") + c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BadJpeg,
    testing::Values(
        BadCase{"empty", "", "not a JPEG file"},
        BadCase{"png_signature", "\x89PNG\r\n\x1A\n", "not a JPEG file"},
        BadCase{"text", "Pelmar logo", "not a JPEG file"},
        BadCase{"start_marker_only", kSOI, "the JPEG file is damaged"},
        BadCase{"segment_past_the_end", kSOI + Segment(0xE0, "JFIF").substr(0, 6),
                "the JPEG file is damaged"},
        BadCase{"garbage_between_segments", kSOI + kJFIF + "xx" + Segment(0xC0, Frame(8, 8, 8, 3)),
                "the JPEG file is damaged"},
        BadCase{"scan_before_frame", kSOI + kJFIF + kScan, "the JPEG file has no frame header"},
        BadCase{"lossless", kSOI + Segment(0xC3, Frame(8, 8, 8, 3)), "unsupported JPEG coding"},
        BadCase{"arithmetic", kSOI + Segment(0xC9, Frame(8, 8, 8, 3)), "unsupported JPEG coding"},
        BadCase{"twelve_bit", kSOI + Segment(0xC1, Frame(12, 8, 8, 3)),
                "unsupported JPEG sample precision"},
        BadCase{"height_from_later_marker", kSOI + Segment(0xC0, Frame(8, 0, 8, 3)),
                "no picture size in the JPEG header"},
        BadCase{"two_components", kSOI + Segment(0xC0, Frame(8, 8, 8, 2)),
                "unsupported number of colour components"},
        BadCase{"frame_cut_short", kSOI + Segment(0xC0, Frame(8, 8, 8, 3).substr(0, 9)),
                "the JPEG file is damaged"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CompanyLogo, IsASquareColourBaselineJpeg) {
  const rJpegPicture logo = LoadJpegPicture(LogoFile());
  EXPECT_EQ(logo.Bytes, ReadBytes(LogoFile()));
  EXPECT_EQ(logo.Header.Width, logo.Header.Height);
  EXPECT_GE(logo.Header.Width, 200);
  EXPECT_EQ(logo.Header.Components, 3);
  EXPECT_NE(logo.Bytes.find("\xFF\xC0"), std::string::npos) << "baseline frame";
  EXPECT_EQ(logo.Bytes.find("\xFF\xC2"), std::string::npos) << "not progressive";
}

class LoadPicture : public ScratchFolder {};

TEST_F(LoadPicture, MissingFileNamesTheFile) {
  const fs::path file = dir_ / "pelmar.jpg";
  try {
    LoadJpegPicture(file);
    FAIL() << "expected an error";
  } catch (const xError& e) {
    EXPECT_EQ(std::string(e.what()), "Error loading picture " + file.string() + ": the file or its folder does not exist.");
  }
  EXPECT_THROW(LoadJpegPicture(dir_), xError) << "a folder is not a picture";
}

TEST_F(LoadPicture, FileThatIsNotAJpegIsRefused) {
  const fs::path file = dir_ / "valve.jpg";
  WriteBytes(file, "GIF89a....");
  try {
    LoadJpegPicture(file);
    FAIL() << "expected an error";
  } catch (const xError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Error loading picture " + file.string() + ": not a JPEG file");
  }
}

}  // namespace
