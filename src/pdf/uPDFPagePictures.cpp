#include "pdf/uPDFPagePictures.h"

#include <algorithm>

#include "pdf/uPDFCombo.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"

std::optional<std::filesystem::path> ProgramPictureFile(const std::string& name) {
  std::string relative = name;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const std::filesystem::path path(relative);
  if (relative.empty() || relative.find('\0') != std::string::npos || path.has_root_path() ||
      relative.find(':') != std::string::npos)
    return std::nullopt;
  for (const auto& part : path)
    if (part == "..") return std::nullopt;
  return ProgramFolder() / path;
}

bool xPagePictures::LoadLogo() {
  if (Has(kLogoName)) return true;
  try {
    loaded_.push_back({kLogoName, LoadJpegPicture(CompanyLogoFile())});
    return true;
  } catch (const xError& e) {
    problems_.push_back(e.what());
    return false;
  }
}

bool xPagePictures::LoadProgramPicture(const std::string& itemName, const std::string& name) {
  const std::optional<std::filesystem::path> file = ProgramPictureFile(itemName);
  if (!file) {
    problems_.push_back("Picture \"" + itemName + "\" is not a file of the program folder.");
    return false;
  }
  try {
    loaded_.push_back({name, LoadJpegPicture(*file)});
    return true;
  } catch (const xError& e) {
    problems_.push_back(e.what());
    return false;
  }
}

bool xPagePictures::Has(const std::string& name) const {
  return std::any_of(loaded_.begin(), loaded_.end(),
                     [&](const Loaded& l) { return l.name == name; });
}

void xPagePictures::PlaceOn(xPDFCombo& combo) {
  for (Loaded& l : loaded_) {
    if (l.name == kLogoName && combo.LocateImage(kLogoName)) continue;
    combo.AddImage(std::move(l.picture), l.name);
  }
  loaded_.clear();
}

std::string JoinProblems(const std::vector<std::string>& problems) {
  std::vector<std::string> distinct;
  for (const std::string& problem : problems)
    if (std::find(distinct.begin(), distinct.end(), problem) == distinct.end())
      distinct.push_back(problem);
  std::string text;
  for (const std::string& problem : distinct) text += (text.empty() ? "" : "; ") + problem;
  return text;
}

std::vector<std::string> AddPageWithLogo(xPDFCombo& combo,
                                         const std::function<std::string(bool showLogo)>& page) {
  xPagePictures pictures;
  const bool logo = pictures.LoadLogo();
  combo.AddPage(page(logo));
  pictures.PlaceOn(combo);
  return pictures.Problems();
}

std::vector<std::string> WriteOwnDocument(
    const std::filesystem::path& file,
    const std::function<std::vector<std::string>(xPDFCombo&)>& add) {
  xPDFCombo combo(file, 596, 842);
  std::vector<std::string> problems = add(combo);
  for (std::string& note : combo.TakeNotes()) problems.push_back(std::move(note));
  combo.CreateFile();
  return problems;
}

void ThrowProblems(const std::vector<std::string>& problems) {
  if (!problems.empty()) throw xError(JoinProblems(problems));
}
