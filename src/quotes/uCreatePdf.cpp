#include "quotes/uCreatePdf.h"

#include <algorithm>

#include "item/uItemDocument.h"
#include "pdf/uPDFCreator.h"
#include "platform/uErrors.h"
#include "quotes/uQuotationFile.h"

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

namespace {

// Asks before an existing file is replaced; false when the user keeps it.
bool MayWrite(const std::filesystem::path& file, xUserDialogs& dialogs) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(file, error)) &&
      dialogs.MessageBox(xMessageKind::Confirmation, kReplacePdfFile,
                         {xDialogButton::Yes, xDialogButton::No}) != xDialogButton::Yes)
    return false;
  std::filesystem::create_directories(file.parent_path(), error);
  return true;
}

void WarnOf(const std::vector<std::string>& problems, xUserDialogs& dialogs) {
  if (problems.empty()) return;
  std::string lines;
  for (const std::string& problem : problems) lines += (lines.empty() ? "" : "\n") + problem;
  dialogs.MessageBox(xMessageKind::Warning, lines, {xDialogButton::Ok});
}

}  // namespace

void CreateQuotePdf(pugi::xml_node quote, const std::filesystem::path& dataFolder,
                    xUserDialogs& dialogs, const xDocumentOpener& open) {
  const std::filesystem::path file =
      QuotePdfFile(dataFolder, ReadChildText(quote, "customer"), ReadChildText(quote, "number"));
  if (!MayWrite(file, dialogs)) return;
  const rQuotePDF made = xPDFCreator::MakeQuotePDF(quote, file);
  WarnOf(made.Problems, dialogs);
  if (made.Pages <= 0 || (open && open(file))) return;
  if (dialogs.MessageBox(xMessageKind::Information, FormatMessage(kPdfNotShown, file.string()),
                         {xDialogButton::Ok, xDialogButton::Open}) == xDialogButton::Open &&
      open)
    open(file.parent_path());
}

std::filesystem::path QuotationPdfFile(const std::filesystem::path& dataFolder,
                                       const std::string& customer, const std::string& number) {
  std::filesystem::path file = QuotePdfFile(dataFolder, customer, number);
  return file.replace_filename(file.stem().string() + " Quotation.pdf");
}

void CreateQuotation(pugi::xml_node quote, const xCustomerDetails& customer,
                     const xDBConnection& db, const std::filesystem::path& dataFolder,
                     xUserDialogs& dialogs, const xDocumentOpener& open) {
  const std::filesystem::path file = QuotationPdfFile(
      dataFolder, ReadChildText(quote, "customer"), ReadChildText(quote, "number"));
  if (!MayWrite(file, dialogs)) return;
  const rQuotationRun run = WriteQuotation(quote, customer, db, file);
  WarnOf(run.Notices(), dialogs);
  if (open) open(file);
}
