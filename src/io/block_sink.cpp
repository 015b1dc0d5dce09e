/*
 * Gathers messages in block_ and hands whole blocks to the sink below; after one failed write,
 * write and flush only return false.
 */
#include "io/block_sink.h"

namespace vuq {

bool BlockSink::write(std::string_view bytes) {
  if (failed_) return false;
  if (!block_.empty() && block_.size() + bytes.size() > block_size_ && !flush()) return false;
  if (bytes.size() >= block_size_) {
    failed_ = !below_.write(bytes);
    return !failed_;
  }
  block_.append(bytes);
  return true;
}

bool BlockSink::flush() {
  if (!failed_ && !block_.empty()) failed_ = !below_.write(block_);
  block_.clear();
  return !failed_;
}

}  // namespace vuq
