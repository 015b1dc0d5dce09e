#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/channels.h"

namespace vuq {

// Gathers whole messages into blocks for a sink below it, so that thousands of short lines cost
// a write a block, not a write a line. A message is never split between two blocks: a block is
// handed on before the message that would take it past its size, and a message larger than a
// block goes alone. After a write fails, nothing more is written: the failure stays.
class BlockSink final : public ByteSink {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  explicit BlockSink(ByteSink& below, std::size_t block_size = kBlockSize)
      : below_(below), block_size_(block_size) {}
  BlockSink(const BlockSink&) = delete;
  BlockSink& operator=(const BlockSink&) = delete;

  // False once any block could not be written.
  bool write(std::string_view bytes) override;
  // Hands on what is gathered; false once any block could not be written.
  bool flush();
  bool failed() const { return failed_; }

 private:
  ByteSink& below_;
  std::size_t block_size_;
  std::string block_;
  bool failed_ = false;
};

}  // namespace vuq
