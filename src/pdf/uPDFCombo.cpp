#include "pdf/uPDFCombo.h"

#include <memory>

#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"

namespace {

struct FontEntry {
  const char* subtype;
  const char* baseFont;
  /// The Type1 text fonts read Windows-1252; the Symbol font keeps its own encoding.
  bool winAnsi;
};

constexpr FontEntry kFonts[6] = {
    {"Type1", "Times-Roman", true},           {"Type1", "Times-Bold", true},
    {"Type1", "Helvetica-Bold", true},        {"Type1", "Helvetica", true},
    {"Type1", "Helvetica-BoldOblique", true}, {"TrueType", "Symbol", false},
};

/// The colour space of a JPEG's components as a DCT image needs it.
const char* ColorSpace(int components) {
  switch (components) {
    case 1:
      return "DeviceGray";
    case 4:
      return "DeviceCMYK";
    default:
      return "DeviceRGB";
  }
}

}  // namespace

xPDFCombo::xPDFCombo(std::filesystem::path fname, double pageWidth, double pageHeight)
    : fname_(std::move(fname)), pageWidth_(pageWidth), pageHeight_(pageHeight) {
  xPDFBody& body = PDFFile_.body();
  body.version = "1.3";

  auto pages = std::make_unique<xPDFDictionary>();
  pages->addElement("Type", MakeName("Pages"));
  PagesKidsArray_ = pages->addElement("Kids", std::make_unique<xPDFArray>());
  PagesKidsCount_ = pages->addElement("Count", MakeNumber(0));
  auto pagesObject = std::make_unique<xPDFIndirectObject>(std::move(pages));

  auto catalog = std::make_unique<xPDFDictionary>();
  catalog->addElement("Type", MakeName("Catalog"));
  catalog->addElement("Pages", MakeRef(*pagesObject));
  body.addObject(std::move(catalog));
  Pages_ = body.addObject(std::move(pagesObject));

  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    auto font = std::make_unique<xPDFDictionary>();
    font->addElement("Type", MakeName("Font"));
    font->addElement("Subtype", MakeName(kFonts[i].subtype));
    font->addElement("Name", MakeName("F" + std::to_string(i)));
    font->addElement("BaseFont", MakeName(kFonts[i].baseFont));
    if (kFonts[i].winAnsi) font->addElement("Encoding", MakeName("WinAnsiEncoding"));
    fonts_[i] = body.addObject(std::move(font));
  }
}

void xPDFCombo::AddPage(std::string_view content) {
  xPDFBody& body = PDFFile_.body();
  body.checkRoom(2);
  auto contentObject = std::make_unique<xPDFIndirectObject>(
      std::make_unique<xPDFStream>(Utf8ToWindows1252(unicode_.Rewrite(content))));

  auto page = std::make_unique<xPDFDictionary>();
  page->addElement("Type", MakeName("Page"));
  page->addElement("Parent", MakeRef(*Pages_));
  auto* mediaBox = page->addElement("MediaBox", std::make_unique<xPDFArray>());
  for (const double value : {0.0, 0.0, pageWidth_, pageHeight_})
    mediaBox->addElement(MakeNumber(value));
  page->addElement("Contents", MakeRef(*contentObject));
  auto* resources = page->addElement("Resources", std::make_unique<xPDFDictionary>());
  auto* fonts = resources->addElement("Font", std::make_unique<xPDFDictionary>());
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    fonts->addElement("F" + std::to_string(i), MakeRef(*fonts_[i]));
  for (const auto& [name, font] : unicode_.Resources()) fonts->addElement(name, MakeRef(*font));
  auto* procSet = resources->addElement("ProcSet", std::make_unique<xPDFArray>());
  for (const char* name : {"PDF", "Text", "ImageB", "ImageC", "ImageI"})
    procSet->addElement(MakeName(name));

  CurrentPage_ = body.addObject(std::move(page));
  CurrentPageResources_ = resources;
  PagesKidsArray_->addElement(MakeRef(*CurrentPage_));
  PagesKidsCount_->value += 1;
  body.addObject(std::move(contentObject));
}

xPDFDictionary& xPDFCombo::CurrentXObjects() {
  if (auto* existing = CurrentPageResources_->findAs<xPDFDictionary>("XObject")) return *existing;
  return *CurrentPageResources_->addElement("XObject", std::make_unique<xPDFDictionary>());
}

void xPDFCombo::AddImage(const std::filesystem::path& picture, const std::string& name) {
  if (!CurrentPage_) throw xError("A picture needs a page to be placed on.");
  AddImage(LoadJpegPicture(picture), name);
}

void xPDFCombo::AddImage(rJpegPicture picture, const std::string& name) {
  if (!CurrentPage_) throw xError("A picture needs a page to be placed on.");
  const rJpegHeader header = picture.Header;
  auto image = std::make_unique<xPDFStream>(std::move(picture.Bytes));
  xPDFDictionary& dictionary = image->dictionary();
  dictionary.addElement("Type", MakeName("XObject"));
  dictionary.addElement("Subtype", MakeName("Image"));
  dictionary.addElement("Name", MakeName(name));
  dictionary.addElement("Filter", MakeName("DCTDecode"));
  dictionary.addElement("Width", MakeNumber(header.Width));
  dictionary.addElement("Height", MakeNumber(header.Height));
  dictionary.addElement("BitsPerComponent", MakeNumber(8));
  dictionary.addElement("ColorSpace", MakeName(ColorSpace(header.Components)));
  if (header.Components == 4 && header.Adobe) {
    // Adobe programs store CMYK inverted; the decode array turns it back.
    auto* decode = dictionary.addElement("Decode", std::make_unique<xPDFArray>());
    for (int i = 0; i < 4; ++i) {
      decode->addElement(MakeNumber(1));
      decode->addElement(MakeNumber(0));
    }
  }
  const xPDFIndirectObject* added = PDFFile_.body().addObject(std::move(image));
  CurrentXObjects().addElement(name, MakeRef(*added));
}

bool xPDFCombo::LocateImage(const std::string& name) {
  if (!CurrentPage_) return false;
  if (auto* own = CurrentPageResources_->findAs<xPDFDictionary>("XObject"); own && own->find(name))
    return true;
  for (const auto& kid : PagesKidsArray_->elements()) {
    const auto& page = static_cast<const xPDFObjectReference&>(*kid).value->value();
    const auto* resources =
        static_cast<const xPDFDictionary&>(page).findAs<xPDFDictionary>("Resources");
    const auto* xobjects = resources ? resources->findAs<xPDFDictionary>("XObject") : nullptr;
    const auto* image = xobjects ? xobjects->findAs<xPDFObjectReference>(name) : nullptr;
    if (!image) continue;
    CurrentXObjects().addElement(name, MakeRef(*image->value));
    return true;
  }
  return false;
}

void xPDFCombo::CreateFile() {
  unicode_.AddToBody(PDFFile_.body());
  PDFFile_.SaveFile(fname_);
}

std::filesystem::path CompanyLogoFile() {
  return ProgramFolder() / "data" / "pelmar.jpg";
}

void AddCompanyLogo(xPDFCombo& combo) {
  if (!combo.LocateImage(kLogoName)) combo.AddImage(CompanyLogoFile(), kLogoName);
}
