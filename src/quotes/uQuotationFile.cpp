#include "quotes/uQuotationFile.h"

#include "item/uItemDocument.h"
#include "platform/uProgramFolders.h"
#include "quotes/uCustomerDetails.h"
#include "quotes/uInstallationSettings.h"

xLetterhead InstallationLetterhead(std::vector<std::string>& warnings) {
  xLetterhead head;
  try {
    const xInstallationSettings settings =
        LoadInstallationSettings(ProgramFolder() / kInstallationSettingsFile);
    head.company = settings.Company;
    head.address = settings.CompanyAddress;
    head.telephone = settings.CompanyTelephone;
    head.email = settings.CompanyMail;
    head.website = settings.CompanyWebsite;
  } catch (const std::exception& error) {
    warnings.push_back(std::string(error.what()) + " The letterhead has no company address.");
  }
  return head;
}

xCustomerDetails IndexedCustomerDetails(const std::filesystem::path& indexFile,
                                        const std::string& name) {
  pugi::xml_document index;
  if (index.load_file(indexFile.c_str()))
    for (pugi::xml_node customer : index.document_element().children("customer"))
      if (ReadChildText(customer, "name") == name) return ReadCustomerDetails(customer);
  xCustomerDetails details;
  details.name = name;
  return details;
}

std::vector<std::string> rQuotationRun::Notices() const {
  std::vector<std::string> notices;
  for (const std::string& item : quotation.unpriced)
    notices.push_back(std::string(kPriceOnRequest) + ", not in the total: " + item);
  notices.insert(notices.end(), pdf.Problems.begin(), pdf.Problems.end());
  return notices;
}

rQuotationRun WriteQuotation(pugi::xml_node quote, const xCustomerDetails& customer,
                             const xDBConnection& db, const std::filesystem::path& file) {
  // The items are priced on a copy: the quote the user has open stays as it is.
  pugi::xml_document copy;
  const pugi::xml_node priced = copy.append_copy(quote);
  rQuotationRun run;
  run.quotation = BuildQuotation(priced, db);
  std::vector<std::string> warnings;
  const xLetterhead head = InstallationLetterhead(warnings);
  run.pdf = MakeQuotationPDF(run.quotation, head, customer, priced, file);
  run.pdf.Problems.insert(run.pdf.Problems.begin(), warnings.begin(), warnings.end());
  return run;
}
