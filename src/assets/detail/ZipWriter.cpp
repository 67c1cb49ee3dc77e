/*
 * Builds a zip archive in memory with libzip and returns its bytes. Entries are added in the given
 * order with a fixed time and file mode, so the result does not depend on when it is written. The
 * archive is closed into a buffer source, which is then read back.
 */
#include "assets/detail/ZipWriter.h"

#include <zip.h>

namespace vexora::detail {
namespace {

constexpr zip_uint16_t kDosTime = 0;                      // 00:00:00
// Year since 1980 from bit 9, month from bit 5, day in the low bits: 0, 1, 1 gives 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr zip_uint32_t kUnixFileMode = 0100644;          // regular file, rw-r--r--

}  // namespace

std::optional<std::vector<std::uint8_t>> WriteZip(const std::vector<ZipEntry>& entries, std::string* error) {
  auto fail = [&](std::string text) -> std::optional<std::vector<std::uint8_t>> {
    if (error) *error = "cannot write bundle archive: " + text;
    return std::nullopt;
  };
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &zerr);
  if (!out) {
    std::string text = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return fail(text);
  }
  zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &zerr);
  if (!archive) {
    std::string text = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    // Opening failed, so the archive did not take over the source.
    zip_source_free(out);
    return fail(text);
  }
  zip_error_fini(&zerr);
  // The archive frees its source on close; keep it to read the result.
  zip_source_keep(out);

  // Discarding drops the archive's hold on the source, and the free drops the one kept above.
  auto archiveFail = [&](std::string text) {
    zip_discard(archive);
    zip_source_free(out);
    return fail(text);
  };
  for (const ZipEntry& e : entries) {
    // The bytes are not copied: libzip reads them in zip_close, so `entries` must stay unchanged
    // until then.
    zip_source_t* data = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
    if (!data) return archiveFail(zip_strerror(archive));
    zip_int64_t index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      std::string text = std::string(zip_strerror(archive)) + " (entry '" + e.name + "')";
      // Only a successful add hands the source to the archive.
      zip_source_free(data);
      return archiveFail(text);
    }
    auto i = static_cast<zip_uint64_t>(index);
    // The Unix mode sits in the upper 16 bits of the attributes: 0100644 is 0x81A4, stored as
    // 0x81A40000.
    if (zip_set_file_compression(archive, i, e.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kUnixFileMode << 16) != 0)
      return archiveFail(zip_strerror(archive));
  }
  // Compression and writing happen here; a failed close leaves the archive open, so it still has
  // to be discarded.
  if (zip_close(archive) != 0) return archiveFail(zip_strerror(archive));

  std::vector<std::uint8_t> bytes;
  bool ok = zip_source_open(out) == 0;
  if (ok) {
    zip_source_seek(out, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    ok = size >= 0;
    if (ok) {
      bytes.resize(static_cast<std::size_t>(size));
      ok = zip_source_read(out, bytes.data(), bytes.size()) == size;
    }
    zip_source_close(out);
  }
  zip_source_free(out);
  if (!ok) return fail("cannot read the written archive back");
  return bytes;
}

}  // namespace vexora::detail
