/*
 * Edits a 64-bit little-endian ELF shared object in memory and writes it back. withdrawExport
 * reads the whole file and checks its header. It walks every section header to find dynamic symbol
 * tables, reads symbol names through each table's linked string table, and turns every matching
 * definition into an undefined symbol. Every read goes through at, which copies a record only when
 * the record lies wholly inside the image.
 */
#include "elf_exports.h"

#include "fsutil.h"

#include <elf.h>

#include <cstring>

namespace vboard {

namespace {

// A copy of the record at offset, false when it lies outside the image.
template <typename T>
bool at(const std::string& image, uint64_t offset, T* record) {
  // The test uses two comparisons rather than offset + sizeof(T), so it cannot overflow.
  if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
  std::memcpy(record, image.data() + offset, sizeof(T));
  return true;
}

bool nativeSharedObject(const Elf64_Ehdr& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
         header.e_type == ET_DYN && header.e_shentsize == sizeof(Elf64_Shdr);
}

// The NUL-terminated name at offset of the string table, "" when it does
// not end inside the table.
std::string nameAt(const std::string& image, const Elf64_Shdr& strings, uint32_t offset) {
  if (offset >= strings.sh_size || strings.sh_offset + strings.sh_size > image.size()) return "";
  const char* start = image.data() + strings.sh_offset + offset;
  const size_t room = strings.sh_size - offset;
  const size_t length = strnlen(start, room);
  // A name that reaches the table's end without a NUL gives "", which never equals a non-empty
  // name.
  return length < room ? std::string(start, length) : "";
}

}  // namespace

bool withdrawExport(const std::string& path, const std::string& name) {
  std::string image = readFile(path);
  Elf64_Ehdr header;
  if (!at(image, 0, &header) || !nativeSharedObject(header)) return false;
  bool withdrawn = false;
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr symbols, strings;
    // A section header that lies outside the image rejects the whole file, and nothing is written.
    if (!at(image, header.e_shoff + uint64_t{i} * sizeof(Elf64_Shdr), &symbols)) return false;
    if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym)) continue;
    // The symbol table's sh_link is the index of the section that holds its names.
    if (!at(image, header.e_shoff + uint64_t{symbols.sh_link} * sizeof(Elf64_Shdr), &strings))
      return false;
    for (uint64_t s = 0; s < symbols.sh_size / sizeof(Elf64_Sym); ++s) {
      const uint64_t offset = symbols.sh_offset + s * sizeof(Elf64_Sym);
      Elf64_Sym symbol;
      if (!at(image, offset, &symbol)) return false;
      // Entries that are already undefined are skipped, so only definitions change. A name defined
      // in more than one table is withdrawn in each.
      if (symbol.st_shndx == SHN_UNDEF || nameAt(image, strings, symbol.st_name) != name) continue;
      symbol.st_shndx = SHN_UNDEF;
      symbol.st_value = 0;
      symbol.st_size = 0;
      std::memcpy(&image[offset], &symbol, sizeof symbol);
      withdrawn = true;
    }
  }
  // The file is written only when a symbol changed, and it gets mode 0755.
  if (withdrawn) writeFile(path, image, 0755);
  return withdrawn;
}

}  // namespace vboard
