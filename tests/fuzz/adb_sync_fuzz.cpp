// The sync service's records (adb push and pull) as `vboard serve` reads
// them from the stream, cut into pieces of the size the input's first byte
// gives: the records read must be the same whatever the cuts, and none
// longer than the service allows.
#include "board/launcher/adb_sync_protocol.h"
#include "fuzz_input.h"

namespace adb = vboard::adb;

namespace {

struct Read {
  std::vector<adb::SyncRecord> records;
  bool bad = false;
};

Read readAll(const std::string& bytes, size_t piece) {
  Read out;
  adb::SyncReader reader;
  for (size_t at = 0; at < bytes.size() && !out.bad; at += piece) {
    reader.feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    adb::SyncRecord r;
    std::string why;
    for (adb::SyncReader::Result result; (result = reader.next(r, why)) != adb::SyncReader::Result::kNeedMore;) {
      if (result == adb::SyncReader::Result::kBad) {
        FUZZ_CHECK(!why.empty());
        out.bad = true;
        break;
      }
      FUZZ_CHECK(r.bytes.size() <= std::max(adb::kMaxSyncPath, adb::kMaxSyncData));
      out.records.push_back(r);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes = input_text(data + 1, size - 1);
  const Read whole = readAll(bytes, bytes.size() + 1);
  const Read cut = readAll(bytes, data[0] % 31 + 1);
  FUZZ_CHECK(whole.bad == cut.bad && whole.records.size() == cut.records.size());
  for (size_t i = 0; i < whole.records.size(); ++i) {
    const adb::SyncRecord &a = whole.records[i], &b = cut.records[i];
    FUZZ_CHECK(a.id == b.id && a.value == b.value && a.bytes == b.bytes);
    if (a.id == adb::kSyncSend) {
      std::string path;
      uint32_t mode;
      if (adb::parseSendTarget(a.bytes, path, mode)) FUZZ_CHECK(!path.empty() && path.size() < a.bytes.size());
    }
  }
  return 0;
}
