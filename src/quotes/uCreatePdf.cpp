#include "quotes/uCreatePdf.h"

#include <algorithm>

#include "item/uItemDocument.h"
#include "pdf/uPDFCreator.h"
#include "platform/uErrors.h"

namespace {

/// The text without "/" and NUL, which cannot stand in a file name.
std::string FileNamePart(std::string text) {
  std::erase_if(text, [](char c) { return c == '/' || c == '\0'; });
  return text;
}

}  // namespace

std::filesystem::path QuotePdfFile(const std::filesystem::path& dataFolder,
                                   const std::string& customer, const std::string& number) {
  const std::string name = FileNamePart(customer) + " - " + FileNamePart(number) + ".pdf";
  return dataFolder / "pdf" / name;
}

void CreateQuotePdf(pugi::xml_node quote, const std::filesystem::path& dataFolder,
                    xUserDialogs& dialogs, const xDocumentOpener& open) {
  const std::filesystem::path file =
      QuotePdfFile(dataFolder, ReadChildText(quote, "customer"), ReadChildText(quote, "number"));
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(file, error)) &&
      dialogs.MessageBox(xMessageKind::Confirmation, kReplacePdfFile,
                         {xDialogButton::Yes, xDialogButton::No}) != xDialogButton::Yes)
    return;
  std::filesystem::create_directories(file.parent_path(), error);

  const rQuotePDF made = xPDFCreator::MakeQuotePDF(quote, file);
  if (!made.Problems.empty()) {
    std::string lines;
    for (const std::string& problem : made.Problems) lines += (lines.empty() ? "" : "\n") + problem;
    dialogs.MessageBox(xMessageKind::Warning, lines, {xDialogButton::Ok});
  }
  if (made.Pages <= 0 || (open && open(file))) return;
  if (dialogs.MessageBox(xMessageKind::Information, FormatMessage(kPdfNotShown, file.string()),
                         {xDialogButton::Ok, xDialogButton::Open}) == xDialogButton::Open &&
      open)
    open(file.parent_path());
}
