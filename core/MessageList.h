#pragma once
// Findings of a multi-step check, collected in order and written to the log
// together.

#include <cstdint>
#include <deque>
#include <string>

class MessageList {
 public:
  struct Entry {
    std::int32_t level;
    std::wstring text;
  };

  // Appends {level, text} when the condition holds.
  void AddIf(std::int32_t level, const std::wstring& text, bool condition = true);
  // Puts {level, text} in front of every entry when the condition holds.
  void AddFrontIf(std::int32_t level, const std::wstring& text, bool condition = true);
  // Posts every entry, front to back, to the process-wide log; keeps them.
  void FlushToLog() const;
  void Clear() { entries_.clear(); }

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const std::deque<Entry>& Entries() const { return entries_; }

 private:
  std::deque<Entry> entries_;
};
