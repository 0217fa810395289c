#include "platform/uVersionRecord.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

/// Reads `size` bytes at `offset`; false when the file is shorter.
bool ReadAt(std::ifstream& file, std::uint64_t offset, void* into, std::size_t size) {
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
  return file.gcount() == static_cast<std::streamsize>(size);
}

/// The section headers of a little-endian 64-bit ELF file; empty otherwise.
std::vector<Elf64_Shdr> SectionHeaders(std::ifstream& file, Elf64_Ehdr& header) {
  if (!ReadAt(file, 0, &header, sizeof header)) return {};
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum)
    return {};
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!ReadAt(file, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
    return {};
  return sections;
}

}  // namespace

rFileVersion BuiltVersion() {
  return {DORVIK_VERSION_MAJOR, DORVIK_VERSION_MINOR, DORVIK_VERSION_RELEASE,
          DORVIK_VERSION_BUILD};
}

std::string VersionText(const rFileVersion& v) {
  return std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." +
         std::to_string(v.Release) + "." + std::to_string(v.Build);
}

std::optional<rFileVersion> ReadFileVersion(const std::filesystem::path& program) {
  std::ifstream file(program, std::ios::binary);
  if (!file) return std::nullopt;
  Elf64_Ehdr header{};
  const std::vector<Elf64_Shdr> sections = SectionHeaders(file, header);
  if (sections.empty()) return std::nullopt;

  // Section names live in the string table named by the header.
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  constexpr std::uint64_t kMaxNames = 1 << 20;
  if (names.sh_type != SHT_STRTAB || names.sh_size == 0 || names.sh_size > kMaxNames)
    return std::nullopt;
  std::vector<char> table(names.sh_size);
  if (!ReadAt(file, names.sh_offset, table.data(), table.size())) return std::nullopt;
  table.back() = '\0';

  for (const Elf64_Shdr& section : sections) {
    if (section.sh_name >= table.size() || std::strcmp(&table[section.sh_name], kVersionSection) != 0)
      continue;
    if (section.sh_type != SHT_PROGBITS || section.sh_size < sizeof(rVersionRecord))
      return std::nullopt;
    rVersionRecord record{};
    if (!ReadAt(file, section.sh_offset, &record, sizeof record)) return std::nullopt;
    if (record.Marker != kVersionMarker) return std::nullopt;
    return rFileVersion{record.Numbers[0], record.Numbers[1], record.Numbers[2],
                        record.Numbers[3]};
  }
  return std::nullopt;
}
