// A row store that shows every line of `bytes`, as a finished parse leaves it.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "logdata/LogRowStore.h"

inline std::shared_ptr<const logdata::LogBuffer> BufferOf(const std::string& bytes) {
  std::unique_ptr<char[]> copy(new char[bytes.size()]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return std::make_shared<const logdata::LogBuffer>(std::move(copy), bytes.size());
}

inline std::shared_ptr<logdata::LineIndex> IndexOf(const std::string& bytes) {
  auto lines = std::make_shared<logdata::LineIndex>(bytes.size());
  logdata::LineSplitter(bytes).Next(*lines, SIZE_MAX);
  lines->Publish();
  return lines;
}

inline logdata::LogRowStore StoreOf(const std::string& bytes) {
  logdata::LogRowStore store;
  store.Reset();
  const auto lines = IndexOf(bytes);
  store.SetSource({BufferOf(bytes), lines});
  store.ShowLines(lines->size());
  return store;
}
