#pragma once
// The core's exceptions: data errors (plx_exception) and a stop requested by
// the user (user_interruption). Handlers read the wide text; a handler that
// catches any std::exception reads the same text, as UTF-8, from what().

#include <exception>
#include <string>

#include "core/TextUtil.h"

class plx_exception : public std::exception {
 public:
  plx_exception(const std::wstring& message, const std::wstring& details)
      : text_(message + details), utf8_(NarrowString(text_)) {}
  // The message followed directly by the details.
  const std::wstring& wtext() const noexcept { return text_; }
  // The same text as UTF-8.
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::wstring text_;
  std::string utf8_;
};

class user_interruption : public plx_exception {
 public:
  explicit user_interruption(const std::wstring& details = std::wstring())
      : plx_exception(L"Analysis interrupted by user.", details) {}
};

class duplicate_class_in_census : public plx_exception {
 public:
  explicit duplicate_class_in_census(const std::wstring& details)
      : plx_exception(
            L"Class census error. Most likely caused by NODATA and BACKGROUND having the same value.",
            details) {}
};

class too_many_classes_in_layer : public plx_exception {
 public:
  explicit too_many_classes_in_layer(const std::wstring& details)
      : plx_exception(L"Too many classes in layer: ", details) {}
};
