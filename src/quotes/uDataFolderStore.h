#pragma once
// The quotes of one engineer's data folder behind the quote store's common
// operations: the index projman.xml and the quote files in quotes/, written
// as the quote manager writes them. A data folder keeps no revisions: a
// stored quote is always at revision 1, and saving it writes its file again.
#include <filesystem>

#include "quotes/uQuoteBackend.h"

class xDataFolderStore : public xQuoteBackend {
 public:
  /// Reads the folder's quote index, or starts an empty one when there is
  /// none. Throws xError when the index exists but cannot be read.
  explicit xDataFolderStore(std::filesystem::path dataFolder);

  std::string Describe() const override;
  std::vector<std::string> Customers() override;
  void AddCustomer(const std::string& name) override;
  std::vector<xStoredQuote> Quotes() override;
  xOpenedQuote Open(const std::string& customer, const std::string& number,
                    int revision = 0) override;
  xSaveOutcome Save(const std::string& customer, const std::string& number,
                    const pugi::xml_document& document, int basedOn,
                    const std::string& comment) override;
  std::vector<xQuoteRevision> History(const std::string& customer,
                                      const std::string& number) override;

 private:
  pugi::xml_node FindCustomer(const std::string& name) const;
  pugi::xml_node FindQuote(const std::string& customer, const std::string& number) const;
  std::filesystem::path QuoteFile(pugi::xml_node quote) const;
  void SaveIndex();

  std::filesystem::path folder_;
  pugi::xml_document index_;
};
