#include "pdf/uPDFUnicodeFaces.h"

#include <hb.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/uFontMetrics.h"
#include "platform/uProgramFolders.h"

namespace {

struct FaceFile {
  const char* file;
  const char* postScriptName;
};
constexpr FaceFile kFaceFiles[kUnicodeFaces] = {
    {"DejaVuSans.ttf", "DejaVuSans"},
    {"DejaVuSans-Bold.ttf", "DejaVuSans-Bold"},
    {"DroidSansFallbackFull.ttf", "DroidSansFallback"},
};

constexpr char32_t kReplacementMark = 0xFFFD;

/// Reads a face file; nullptr when it cannot be read as a font.
std::unique_ptr<rUnicodeFace> ReadFace(const std::filesystem::path& file, const char* name) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (!blob) return nullptr;
  hb_face_t* face = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  if (hb_face_get_glyph_count(face) == 0) {
    hb_face_destroy(face);
    return nullptr;
  }
  auto read = std::make_unique<rUnicodeFace>();
  read->PostScriptName = name;
  read->File = file;
  read->Face = face;
  read->Font = hb_font_create(face);
  read->UnitsPerEm = hb_face_get_upem(face);
  return read;
}

}  // namespace

rUnicodeFace::~rUnicodeFace() {
  hb_font_destroy(Font);
  hb_face_destroy(Face);
}

std::uint32_t rUnicodeFace::Glyph(char32_t code) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(Font, code, &glyph) ? glyph : 0;
}

int rUnicodeFace::Width(std::uint32_t glyph) const {
  const long advance = hb_font_get_glyph_h_advance(Font, glyph);
  return static_cast<int>(advance * 1000 / static_cast<long>(UnitsPerEm));
}

std::filesystem::path UnicodeFaceFile(eUnicodeFace face) {
  return ProgramFolder() / "data" / "fonts" / kFaceFiles[static_cast<int>(face)].file;
}

const rUnicodeFace* UnicodeFace(eUnicodeFace face) {
  // Faces are kept by file, so a program folder set later reads its own.
  static std::mutex guard;
  static std::map<std::filesystem::path, std::unique_ptr<rUnicodeFace>> read;
  const std::filesystem::path file = UnicodeFaceFile(face);
  const std::lock_guard<std::mutex> lock(guard);
  auto found = read.find(file);
  if (found == read.end())
    found = read.emplace(file, ReadFace(file, kFaceFiles[static_cast<int>(face)].postScriptName))
                .first;
  return found->second.get();
}

rUnicodeGlyph FindUnicodeGlyph(char32_t code, bool bold) {
  const eUnicodeFace own = bold ? eUnicodeFace::SansBold : eUnicodeFace::Sans;
  for (const eUnicodeFace which : {own, eUnicodeFace::Fallback}) {
    const rUnicodeFace* face = UnicodeFace(which);
    if (!face) continue;
    if (const std::uint32_t glyph = face->Glyph(code)) return {face, which, glyph, false};
  }
  const rUnicodeFace* face = UnicodeFace(own);
  return {face, own, face ? face->Glyph(kReplacementMark) : 0, true};
}

double PDFTextWidth(std::string_view text, double size, bool bold) {
  double width = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    char32_t code = 0;
    const bool valid = NextUtf8CodePoint(text, i, code);
    const rUnicodeGlyph glyph =
        valid && !InWindows1252(code) ? FindUnicodeGlyph(code, bold) : rUnicodeGlyph{};
    width += glyph.Face ? glyph.Face->Width(glyph.Glyph) * size / 1000
                        : HelveticaTextWidth(text.substr(start, i - start), size, bold);
  }
  return width;
}
