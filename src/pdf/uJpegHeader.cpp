#include "pdf/uJpegHeader.h"

#include <cerrno>
#include <fstream>

#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"

namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& reason) {
  throw xError("Error loading picture " + source + ": " + reason);
}

// Markers (ITU-T T.81, table B.1).
constexpr unsigned char kSOI = 0xD8;
constexpr unsigned char kEOI = 0xD9;
constexpr unsigned char kSOS = 0xDA;
constexpr unsigned char kAPP14 = 0xEE;

/// Start-of-frame markers: C0 to CF except DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameMarker(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/// Baseline (C0), extended sequential (C1) and progressive (C2) Huffman
/// coding: what the DCT filter of a PDF reader decodes.
bool IsSupportedFrame(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xC2;
}

/// Markers without a length: TEM and the restart markers.
bool IsStandalone(unsigned char marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

rJpegHeader ReadJpegHeader(std::string_view bytes, const std::string& source) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 2 || at(0) != 0xFF || at(1) != kSOI) Fail(source, "not a JPEG file");

  rJpegHeader header;
  std::size_t pos = 2;
  while (true) {
    if (pos >= bytes.size() || at(pos) != 0xFF) Fail(source, "the JPEG file is damaged");
    while (pos < bytes.size() && at(pos) == 0xFF) ++pos;  // fill bytes
    if (pos >= bytes.size()) Fail(source, "the JPEG file is damaged");
    const unsigned char marker = at(pos++);
    if (IsStandalone(marker)) continue;
    if (marker == kSOS || marker == kEOI || marker == 0x00)
      Fail(source, "the JPEG file has no frame header");
    if (pos + 2 > bytes.size()) Fail(source, "the JPEG file is damaged");
    const std::size_t length = (std::size_t{at(pos)} << 8) | at(pos + 1);
    if (length < 2 || pos + length > bytes.size()) Fail(source, "the JPEG file is damaged");
    const std::string_view segment = bytes.substr(pos + 2, length - 2);
    pos += length;

    if (marker == kAPP14 && segment.substr(0, 5) == "Adobe") header.Adobe = true;
    if (!IsFrameMarker(marker)) continue;

    if (!IsSupportedFrame(marker)) Fail(source, "unsupported JPEG coding");
    if (segment.size() < 6) Fail(source, "the JPEG file is damaged");
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(segment[i]); };
    if (byte(0) != 8) Fail(source, "unsupported JPEG sample precision");
    header.Height = (byte(1) << 8) | byte(2);
    header.Width = (byte(3) << 8) | byte(4);
    header.Components = byte(5);
    if (header.Width == 0 || header.Height == 0) Fail(source, "no picture size in the JPEG header");
    if (header.Components != 1 && header.Components != 3 && header.Components != 4)
      Fail(source, "unsupported number of colour components");
    if (segment.size() < 6 + 3 * std::size_t(header.Components))
      Fail(source, "the JPEG file is damaged");
    return header;
  }
}

rJpegPicture LoadJpegPicture(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error) Fail(file.string(), FileErrorText(error.value()));
  if (std::filesystem::is_directory(status)) Fail(file.string(), FileErrorText(EISDIR));
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file.string(), FileErrorText(errno));
  const auto size = std::filesystem::file_size(file, error);
  if (error) Fail(file.string(), "the file cannot be read");
  rJpegPicture picture;
  picture.Bytes.resize(size);
  if (!in.read(picture.Bytes.data(), static_cast<std::streamsize>(size)))
    Fail(file.string(), "the file cannot be read");
  picture.Header = ReadJpegHeader(picture.Bytes, file.string());
  return picture;
}
