/*
 * Checks ReadFileVersion, which looks for a version record in a named section of a 64-bit ELF
 * file. The test builds small ELF files in memory, one well formed and others each broken in one
 * way, and also reads the built programs. A text file, a missing file or a folder yields no
 * version rather than an error. Versions order field by field.
 */
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "platform/uVersionRecord.h"

namespace {

// The programs of the program folder carry the file version 3.5.0.5.
class ProgramRecord : public testing::TestWithParam<const char*> {};

TEST_P(ProgramRecord, CarriesFileVersion3_5_0_5) {
  const auto version = ReadFileVersion(std::filesystem::path(DORVIK_BIN_DIR) / GetParam());
  ASSERT_TRUE(version) << GetParam() << " has no version record";
  EXPECT_EQ(VersionText(*version), "3.5.0.5");
  // The record in each built program must equal the version the test binary itself reports.
  EXPECT_EQ(*version, BuiltVersion());
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramRecord, testing::Values("dorvik", "dorvik3"),
                         [](const auto& row) { return std::string(row.param); });

/// A small 64-bit ELF file: the null section, the section-name table and one
/// section `name` holding `data`, for the shapes a reader must refuse.
struct ElfShape {
  std::string name = ".dorvik_version";
  std::string data;
  unsigned char elfClass = ELFCLASS64;
  std::uint32_t type = SHT_PROGBITS;
  std::size_t cutTo = std::string::npos;  ///< file length kept
};

std::string RecordBytes(const std::array<char, 16>& marker, std::array<std::uint16_t, 4> numbers) {
  rVersionRecord record{marker, numbers};
  // The record's bytes are copied as they lie in memory, so the section holds exactly
  // sizeof(rVersionRecord) bytes.
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string ElfFile(const ElfShape& shape) {
  // The length argument keeps the embedded NUL bytes; ".shstrtab" starts at offset 1 and the
  // section name at 11 (1 + 9 characters + NUL), which is where the sh_name values below come
  // from.
  const std::string names = std::string("\0.shstrtab\0", 11) + shape.name + '\0';
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = shape.elfClass;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_EXEC;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof header;
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = 3;
  header.e_shstrndx = 1;
  // The layout is the header, the name table and the section data, followed by the section header
  // table that e_shoff points to.
  const std::size_t namesAt = sizeof header, dataAt = namesAt + names.size();
  header.e_shoff = dataAt + shape.data.size();

  // sections[0] stays all zero as the null section; index 1 is the name table, matching
  // e_shstrndx.
  Elf64_Shdr sections[3]{};
  sections[1].sh_name = 1;
  sections[1].sh_type = SHT_STRTAB;
  sections[1].sh_offset = namesAt;
  sections[1].sh_size = names.size();
  sections[2].sh_name = 11;
  sections[2].sh_type = shape.type;
  sections[2].sh_offset = dataAt;
  sections[2].sh_size = shape.data.size();

  std::string file(reinterpret_cast<const char*>(&header), sizeof header);
  file += names + shape.data;
  file.append(reinterpret_cast<const char*>(sections), sizeof sections);
  // With npos the whole file is kept; a smaller cutTo truncates it to model a damaged file.
  return file.substr(0, shape.cutTo);
}

struct ReadCase {
  const char* name;
  std::function<void(ElfShape&)> shape;
  bool readable;
};

class RecordInFile : public testing::TestWithParam<ReadCase> {};

TEST_P(RecordInFile, IsReadOnlyWhenWellFormed) {
  ElfShape shape;
  shape.data = RecordBytes(kVersionMarker, {3, 6, 1, 12});
  GetParam().shape(shape);
  xTempFolder folder;
  WriteFileText(folder / "program", ElfFile(shape));
  const auto version = ReadFileVersion(folder / "program");
  ASSERT_EQ(version.has_value(), GetParam().readable);
  if (version) {
    EXPECT_EQ(VersionText(*version), "3.6.1.12");
  }
}

// Each row changes one thing. With a 64-byte header, a cut at 120 keeps the header but falls
// inside the 192-byte section table, and a cut at 10 leaves no complete header.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RecordInFile,
    testing::Values(
        ReadCase{"WellFormed", [](ElfShape&) {}, true},
        ReadCase{"OtherSectionName", [](ElfShape& s) { s.name = ".dorvik_other"; }, false},
        ReadCase{"WrongMarker",
                 [](ElfShape& s) {
                   // Only the first marker byte changes, so the section size and name are still
                   // valid and only the marker check can refuse it.
                   auto marker = kVersionMarker;
                   marker[0] = 'X';
                   s.data = RecordBytes(marker, {3, 6, 1, 12});
                 },
                 false},
        ReadCase{"SectionTooShort", [](ElfShape& s) { s.data.resize(s.data.size() - 1); }, false},
        ReadCase{"SectionWithoutContent", [](ElfShape& s) { s.type = SHT_NOBITS; }, false},
        ReadCase{"ThirtyTwoBitClass", [](ElfShape& s) { s.elfClass = ELFCLASS32; }, false},
        ReadCase{"SectionTableCutOff", [](ElfShape& s) { s.cutTo = 120; }, false},
        ReadCase{"HeaderCutOff", [](ElfShape& s) { s.cutTo = 10; }, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RecordInFile, NoRecordInATextFileOrAMissingFile) {
  xTempFolder folder;
  WriteFileText(folder / "notes.txt", "Dorvik version1 3.5.0.5\n");
  EXPECT_FALSE(ReadFileVersion(folder / "notes.txt"));
  EXPECT_FALSE(ReadFileVersion(folder / "missing"));
  EXPECT_FALSE(ReadFileVersion(folder.Path())) << "a folder is no program";
}

TEST(VersionOrder, ComparesMajorMinorThenReleaseBuild) {
  const rFileVersion installed{3, 5, 0, 5};
  // When the first three fields are equal, the build number decides; a higher minor beats any
  // release or build.
  EXPECT_LT(installed, (rFileVersion{3, 5, 0, 6}));
  EXPECT_LT(installed, (rFileVersion{3, 6, 0, 0}));
  EXPECT_GT(installed, (rFileVersion{3, 4, 9, 9}));
  EXPECT_EQ(installed, (rFileVersion{3, 5, 0, 5}));
}

}  // namespace
