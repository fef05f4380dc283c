#pragma once
// The streams of one result save. A level that was not requested has a stream
// object that was never opened: it is never null, its state is good and what
// is written to it goes nowhere.

#include <fstream>
#include <memory>
#include <string>

class COutputFileSet;

struct CResultStreamSet {
  std::shared_ptr<std::wofstream> adjacency;
  std::shared_ptr<std::wofstream> cell;
  std::shared_ptr<std::wofstream> patch;
  std::shared_ptr<std::wofstream> classes;
  std::shared_ptr<std::wofstream> landscape;
  bool adjacencyRequested = false;

  // True when a stream that was opened is in an error state (could not be
  // created, or a write failed).
  bool AnyFailed() const;
};

// Opens, for each requested level, the file that the set names for it, for
// writing (an existing file is emptied); text is written as UTF-8. Nothing is
// logged: the caller tests the streams (AnyFailed).
CResultStreamSet OpenResultStreams(const COutputFileSet& files, bool cell, bool patch, bool cls,
                                   bool land, bool adjacency);

// Opens a wide file stream for writing result text: UTF-8, so no character of a
// layer or class name is lost. The stream may be in a failed state.
std::shared_ptr<std::wofstream> OpenResultFile(const std::wstring& path);

// Opens the four text files of a result save into the set, named from a base
// path with the extensions adj, patch, class and land. When one cannot be
// created, every such file is named in the log (level 2), the files this call
// created are removed again and false is returned, so a failed save leaves no
// half set of files behind. Throws std::filesystem::filesystem_error when it
// cannot tell whether a name is taken.
bool OpenResultTextFiles(const std::wstring& base, CResultStreamSet& files);

// Closes the text files that OpenResultTextFiles opened; false when one of
// them is in an error state (a write or the close failed).
bool CloseResultTextFiles(CResultStreamSet& files);
