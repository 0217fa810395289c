// Document files: what is kept on a round trip, what is refused on reading,
// and that a document only partly serialised never reaches the disk.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "TempFolder.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"

namespace {

namespace fs = std::filesystem;

/// A stream buffer that takes `room` characters and then refuses, as a
/// string stream does when its buffer cannot grow.
class FullBuffer : public std::streambuf {
 public:
  explicit FullBuffer(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    if (taken.size() >= room_ || traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::eof();
    taken += traits_type::to_char_type(c);
    return c;
  }

 private:
  std::size_t room_;
};

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

TEST(XmlFile, ASaveKeepsCommentsProcessingInstructionsAndTheDocumentType) {
  xTempFolder temp;
  const fs::path file = temp / "Q1.dqf";
  WriteFileText(file,
                "<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"quote.xsl\"?>\n<!DOCTYPE xml>\n"
                "<xml>\n  <!-- revision B: approved by site -->\n  <?site-check pending?>\n"
                "  <quote><number>Q1</number></quote>\n</xml>\n");
  pugi::xml_document document;
  ASSERT_TRUE(LoadXmlFile(file, document));
  SaveXmlFile(document, file);
  const std::string saved = ReadFileText(file);
  EXPECT_NE(saved.find("<!-- revision B: approved by site -->"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<!DOCTYPE xml>"), std::string::npos) << saved;
  const std::size_t sheet = saved.find("<?xml-stylesheet href=\"quote.xsl\"?>");
  const std::size_t check = saved.find("<?site-check pending?>");
  ASSERT_NE(sheet, std::string::npos) << saved;
  ASSERT_NE(check, std::string::npos) << saved;
  EXPECT_LT(sheet, saved.find("<xml>")) << "before the document element, as it was";
  EXPECT_LT(check, saved.find("<quote>")) << "inside the document element, as it was";
  EXPECT_EQ(saved.find("<?xml ", 1), std::string::npos) << "one declaration only";
}

/// `ascii` as UTF-16 with its byte-order mark; "~" becomes the degree sign.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  auto unit = [&](unsigned u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  };
  for (unsigned char c : ascii) unit(c == '~' ? 0xB0u : c);
  return bytes;
}

TEST(XmlFile, ASaveWritesUtf8UnderAUtf8DeclarationWhateverTheFileWasReadFrom) {
  // The degree sign is one byte (B0) in ISO-8859-1, one unit in UTF-16 and
  // two bytes (C2 B0) in UTF-8: a save that kept the old declaration over
  // UTF-8 bytes would read back as "Â°C".
  const std::string body = "<xml><units><temp>~C</temp></units></xml>";
  auto declared = [&](const char* encoding) {
    return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>";
  };
  auto oneByte = [&](const char* encoding) {
    std::string text = declared(encoding) + body;
    return text.replace(text.find('~'), 1, "\xB0");
  };
  std::string utf8 = declared("UTF-8") + body;
  utf8.replace(utf8.find('~'), 1, "\xC2\xB0");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"ISO-8859-1", oneByte("ISO-8859-1")},
      {"latin-1, a name the parser does not know", oneByte("latin-1")},
      {"Windows-1252", oneByte("windows-1252")},
      {"UTF-16 little-endian", Utf16(declared("UTF-16") + body, false)},
      {"UTF-16 big-endian", Utf16(declared("UTF-16") + body, true)},
      {"UTF-8", utf8},
  };
  xTempFolder temp;
  const fs::path file = temp / "Q1.dqf";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileText(file, c.bytes);
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      pugi::xml_document document;
      ASSERT_TRUE(LoadXmlFile(file, document));
      EXPECT_STREQ(document.document_element().child("units").child_value("temp"), "\xC2\xB0" "C");
      SaveXmlFile(document, file);
      const std::string saved = ReadFileText(file);
      EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << saved;
      EXPECT_NE(saved.find("<temp>\xC2\xB0" "C</temp>"), std::string::npos) << saved;
      EXPECT_EQ(saved.find("<?xml ", 1), std::string::npos) << "one declaration only";
    }
  }
}

TEST(XmlFile, Windows1252TextIsReadAsWindowsShowsIt) {
  // Bytes 80 to 9F are printing characters in Windows-1252, control codes
  // in ISO-8859-1; 81 is unused and becomes the replacement character.
  xTempFolder temp;
  WriteFileText(temp / "Q1.dqf",
                "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><xml>"
                "<customer>Caf\xE9 \x93Ost\x94 \x96 \x80" "5 \x81</customer></xml>");
  pugi::xml_document document;
  ASSERT_TRUE(LoadXmlFile(temp / "Q1.dqf", document));
  EXPECT_STREQ(document.document_element().child_value("customer"),
               "Caf\xC3\xA9 \xE2\x80\x9COst\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC" "5 "
               "\xEF\xBF\xBD");
}

TEST(XmlFile, LoadingRemovesWhatAKilledSaveLeftBeside) {
  xTempFolder temp;
  WriteFileText(temp / "Q1.dqf", "<xml><quote/></xml>");
  WriteFileText(temp / ".Q1.dqf.Zq81Lm", "<xml><quo");
  pugi::xml_document document;
  ASSERT_TRUE(LoadXmlFile(temp / "Q1.dqf", document));
  EXPECT_FALSE(fs::exists(temp / ".Q1.dqf.Zq81Lm"));
  EXPECT_TRUE(fs::exists(temp / "Q1.dqf"));
}

TEST(XmlFile, DocumentsNestedBeyondTheLimitAreRefused) {
  xTempFolder temp;
  const struct {
    int depth;
    bool accepted;
  } cases[] = {{8, true}, {kMaxXmlDepth, true}, {kMaxXmlDepth + 1, false}, {5000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    WriteFileText(temp / "deep.xml", Nested(c.depth));
    pugi::xml_document document;
    const xXmlFileResult result = ReadXmlFile(temp / "deep.xml", document);
    EXPECT_EQ(static_cast<bool>(result), c.accepted) << result.Reason;
    EXPECT_EQ(static_cast<bool>(document.document_element()), c.accepted);
  }
}

// The values a reading hands over are the elements whose one child is their
// text: <e>4<!--x--></e> holds a text and a comment, <i><j/>7</i> an element
// and a text; the last element of the document is a value too.
TEST(XmlFile, ReadingHandsOverEachValueOnceInDocumentOrder) {
  xTempFolder temp;
  WriteFileText(temp / "values.xml",
                "<?xml version=\"1.0\"?><!--before--><r><a>1</a><b><c>2</c><d><![CDATA[3]]></d>"
                "</b><e>4<!--x--></e><f><!--x-->5</f><g>6<h/></g><i><j/>7</i><k>8</k><l/>"
                "<n><o><p>9</p></o></n><q>10</q></r><!--after-->");
  std::string seen;
  pugi::xml_document document;
  const xXmlFileResult result =
      ReadXmlFile(temp / "values.xml", document, [&](pugi::xml_node element, pugi::xml_node text) {
        EXPECT_EQ(text.parent(), element);
        seen += std::string(element.name()) + "=" + text.value() + " ";
      });
  ASSERT_TRUE(result) << result.Reason;
  EXPECT_EQ(seen, "a=1 c=2 d=3 k=8 p=9 q=10 ");
}

TEST(XmlFile, ReadingWithAVisitorStillRefusesDocumentsNestedBeyondTheLimit) {
  xTempFolder temp;
  for (const int depth : {kMaxXmlDepth, kMaxXmlDepth + 1}) {
    SCOPED_TRACE(depth);
    // The deepest element holds a value, so the walk reaches the limit on one.
    std::string text = Nested(depth);
    text.insert(std::string("<e>").size() * static_cast<std::size_t>(depth), "7");
    WriteFileText(temp / "deep.xml", text);
    pugi::xml_document document;
    int values = 0;
    const xXmlFileResult result =
        ReadXmlFile(temp / "deep.xml", document, [&](pugi::xml_node, pugi::xml_node) { ++values; });
    EXPECT_EQ(static_cast<bool>(result), depth <= kMaxXmlDepth) << result.Reason;
    EXPECT_EQ(values, depth <= kMaxXmlDepth ? 1 : 0);
  }
}

TEST(XmlFile, ReadingSaysWhyAFileCannotBeRead) {
  xTempFolder temp;
  fs::create_directories(temp / "folder.dqf");
  fs::create_symlink("loop.dqf", temp / "loop.dqf");
  WriteFileText(temp / "broken.dqf", "<xml><quote>");
  WriteFileText(temp / "empty.dqf", "");
  WriteFileText(temp / "japanese.dqf", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><xml/>");
  const struct {
    const char* name;
    xXmlFileProblem problem;
    const char* reason;
  } cases[] = {
      {"absent.dqf", xXmlFileProblem::Missing, "the file or its folder does not exist."},
      {"folder.dqf", xXmlFileProblem::Unreadable, "this is a folder, not a file."},
      {"loop.dqf", xXmlFileProblem::Unreadable, "the path is a loop of symbolic links."},
      {"broken.dqf", xXmlFileProblem::Malformed, "Start-end tags mismatch at byte 11."},
      {"empty.dqf", xXmlFileProblem::Malformed, "No document element found at byte 0."},
      {"japanese.dqf", xXmlFileProblem::Malformed,
       "it is written in the encoding shift_jis, which the program does not read; save it as "
       "UTF-8."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document document;
    const xXmlFileResult result = ReadXmlFile(temp / c.name, document);
    EXPECT_EQ(result.Problem, c.problem);
    EXPECT_EQ(result.Reason, c.reason);
  }
}

TEST(XmlFile, CommandsGetTheFileAndTheReason) {
  xTempFolder temp;
  fs::create_directories(temp / "folder.dqf");
  pugi::xml_document document;
  EXPECT_THROW(
      {
        try {
          LoadXmlFileOrThrow(temp / "folder.dqf", document);
        } catch (const xError& e) {
          EXPECT_EQ(std::string(e.what()), "Cannot read " + (temp / "folder.dqf").string() +
                                               ": this is a folder, not a file.");
          throw;
        }
      },
      xError);
}

TEST(XmlFile, ADocumentTheStreamTookOnlyPartOfIsAnError) {
  pugi::xml_document document;
  document.load_string("<xml><quote><number>Q1</number><items/></quote></xml>");
  FullBuffer buffer(20);
  std::ostream out(&buffer);
  try {
    WriteXml(document, out, "projman.xml");
    FAIL() << "a truncated document was accepted: " << buffer.taken;
  } catch (const xError& e) {
    EXPECT_EQ(std::string(e.what()), "Error writing file projman.xml: the document is too large.");
  }
  FullBuffer roomy(4096);
  std::ostream whole(&roomy);
  WriteXml(document, whole, "projman.xml");
  EXPECT_NE(roomy.taken.find("</xml>"), std::string::npos);
}

}  // namespace
