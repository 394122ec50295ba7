#include "engine/image/GifLzw.h"

namespace folio {
namespace {

// Codes are at most 12 bits. As in giflib, the table starts over before the
// last of them is given to a string.
constexpr std::uint32_t kCodeLimit = 4095;

// Packs codes of growing width into sub-blocks, as giflib's encoder does:
// the width grows once the next code to assign no longer fits it.
class CodeWriter {
 public:
  CodeWriter(int codeSize, std::vector<std::uint8_t>& out) : firstBits_(codeSize + 1), out_(out) {}

  void Restart(std::uint32_t nextCode) {
    nextCode_ = nextCode;
    bits_ = firstBits_;
  }

  void Put(std::uint32_t code) {
    pending_ |= std::uint64_t{code} << pendingBits_;
    pendingBits_ += bits_;
    while (pendingBits_ >= 8) {
      PutByte(std::uint8_t(pending_));
      pending_ >>= 8;
      pendingBits_ -= 8;
    }
    if (nextCode_ >= (std::uint32_t{1} << bits_) && bits_ < 12) ++bits_;
  }

  // The code the next new string gets; false when the table is full.
  bool Assign(std::uint32_t& code) {
    if (nextCode_ >= kCodeLimit) return false;
    code = nextCode_++;
    return true;
  }

  void Finish() {
    if (pendingBits_ > 0) PutByte(std::uint8_t(pending_));
    if (blockLength_ > 0) out_[blockStart_] = std::uint8_t(blockLength_);
  }

 private:
  void PutByte(std::uint8_t byte) {
    if (blockLength_ == 0) {
      blockStart_ = out_.size();
      out_.push_back(0);
    }
    out_.push_back(byte);
    if (++blockLength_ == 255) {
      out_[blockStart_] = 255;
      blockLength_ = 0;
    }
  }

  int firstBits_;
  int bits_ = 0;
  std::uint32_t nextCode_ = 0;
  std::uint64_t pending_ = 0;
  int pendingBits_ = 0;
  std::vector<std::uint8_t>& out_;
  std::size_t blockStart_ = 0;
  int blockLength_ = 0;
};

// The string table as a direct array: the code of a known string followed by
// one more pixel, at [string's code][pixel], 0 for none (no string gets code
// 0). The look-up is one load where a hash table's is a probe, which made
// giflib's own encoder take over half of a page's time.
class StringTable {
 public:
  // A table for pixels below 2^codeSize, with no strings.
  void Start(int codeSize) {
    codeSize_ = codeSize;
    const std::size_t size = std::size_t{kCodeLimit + 1} << codeSize;
    if (codes_.size() < size) codes_.assign(size, 0);
    used_.reserve(kCodeLimit);
  }

  std::uint16_t& Next(std::uint32_t string, std::uint8_t pixel) {
    return codes_[std::size_t{string} << codeSize_ | pixel];
  }

  void Add(std::uint16_t& next, std::uint32_t code) {
    next = std::uint16_t(code);
    used_.push_back(&next);
  }

  // Forgets every string added: fewer entries than the whole table holds.
  void Clear() {
    for (std::uint16_t* next : used_) *next = 0;
    used_.clear();
  }

 private:
  int codeSize_ = 0;
  std::vector<std::uint16_t> codes_;  // all 0 outside an encoding
  std::vector<std::uint16_t*> used_;
};

// The thread's table, kept from page to page: a run encodes one page after
// another, and handing the memory back to the system after each page only to
// fault it in again cost more than the encoding.
class ThreadStringTable {
 public:
  explicit ThreadStringTable(int codeSize) { table_.Start(codeSize); }
  ~ThreadStringTable() { table_.Clear(); }
  ThreadStringTable(const ThreadStringTable&) = delete;
  ThreadStringTable& operator=(const ThreadStringTable&) = delete;

  StringTable& operator*() { return table_; }

 private:
  static thread_local StringTable table_;
};

thread_local StringTable ThreadStringTable::table_;

}  // namespace

std::vector<std::uint8_t> GifLzwBlocks(std::span<const std::uint8_t> indices, int codeSize) {
  const std::uint32_t clearCode = std::uint32_t{1} << codeSize;
  const std::uint32_t firstFreeCode = clearCode + 2;
  ThreadStringTable threadTable(codeSize);
  StringTable& strings = *threadTable;
  std::vector<std::uint8_t> out;
  out.reserve(indices.size() / 4 + 64);
  CodeWriter writer(codeSize, out);
  writer.Restart(firstFreeCode);
  writer.Put(clearCode);
  if (indices.empty()) {
    writer.Put(clearCode + 1);
    writer.Finish();
    return out;
  }
  std::uint32_t current = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const std::uint8_t pixel = indices[i];
    std::uint16_t& next = strings.Next(current, pixel);
    if (next != 0) {
      current = next;
      continue;
    }
    writer.Put(current);
    std::uint32_t code = 0;
    if (writer.Assign(code)) {
      strings.Add(next, code);
    } else {
      writer.Put(clearCode);
      writer.Restart(firstFreeCode);
      strings.Clear();
    }
    current = pixel;
  }
  writer.Put(current);
  writer.Put(clearCode + 1);
  writer.Finish();
  return out;
}

}  // namespace folio
