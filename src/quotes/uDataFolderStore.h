#pragma once
// The quotes of one engineer's data folder behind the quote store's common
// operations: the index projman.xml and the quote files in quotes/, written
// as the quote manager writes them. A data folder keeps no revisions: a
// stored quote is always at revision 1, and saving it writes its file again.
#include <filesystem>
#include <string>
#include <utility>

#include "quotes/uQuoteBackend.h"

/// What becomes of an index that exists but cannot be used.
enum class xDamagedIndex {
  /// xError, and nothing is touched (copying a folder elsewhere).
  Refuse,
  /// The quote manager carries on: an index that is not XML is kept aside
  /// under another name and a new one started; one that cannot be read is
  /// left as it is and nothing is saved over it. Notice() says which.
  KeepAside,
};

class xDataFolderStore : public xQuoteBackend {
 public:
  /// Reads the folder's quote index, or starts an empty one when there is
  /// none; an index that exists but cannot be used is treated as `damaged` says.
  explicit xDataFolderStore(std::filesystem::path dataFolder,
                            xDamagedIndex damaged = xDamagedIndex::Refuse);

  std::string Describe() const override;
  std::vector<std::string> Customers() override;
  void AddCustomer(const std::string& name) override;
  xCustomerDetails CustomerDetails(const std::string& name) override;
  bool SetCustomerDetails(const xCustomerDetails& details) override;
  std::vector<xStoredQuote> Quotes() override;
  xOpenedQuote Open(const std::string& customer, const std::string& number,
                    int revision = 0) override;
  xSaveOutcome Save(const std::string& customer, const std::string& number,
                    const pugi::xml_document& document, int basedOn,
                    const std::string& comment) override;
  std::vector<xQuoteRevision> History(const std::string& customer,
                                      const std::string& number) override;

  // The index itself, for the quote manager's tree.
  pugi::xml_document& Index() { return index_; }
  const pugi::xml_document& Index() const { return index_; }
  std::filesystem::path IndexFile() const { return folder_ / "projman.xml"; }
  std::filesystem::path QuotesFolder() const { return folder_ / "quotes"; }
  /// What opening the index had to report; empty when it opened as it was.
  const std::string& Notice() const { return notice_; }
  /// Writes the index. Throws xError when it could not be read, so that
  /// nothing is written over an index that may still be whole.
  void SaveIndex();
  /// The quote's file; a relative path is taken inside the data folder.
  std::filesystem::path QuoteFile(pugi::xml_node quote) const;
  /// False only when the quote's file is truly absent. A file found under
  /// the data folder's `quotes` instead takes the reference's path, and
  /// TakeIndexMoved() is then true once.
  bool FindQuoteFile(pugi::xml_node quote);
  bool TakeIndexMoved() { return std::exchange(indexMoved_, false); }
  /// Makes the file of a new quote `number` of the index customer `customer`
  /// from the blank quote `blank` and adds it to the index; throws xError
  /// "Error creating file." when it cannot, leaving no file behind.
  pugi::xml_node CreateQuote(pugi::xml_node customer, const std::string& number,
                             const std::filesystem::path& blank);

 private:
  void OpenIndex(xDamagedIndex damaged);
  pugi::xml_node FindCustomer(const std::string& name) const;
  pugi::xml_node FindQuote(const std::string& customer, const std::string& number) const;

  std::filesystem::path folder_;
  pugi::xml_document index_;
  std::string notice_;
  bool unreadable_ = false;
  bool indexMoved_ = false;
};
