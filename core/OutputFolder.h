#pragma once
// The folder an output base path writes into, and whether new files can be
// made there. A run's result files are named from one base path; the check
// before a run refuses a base whose folder cannot take them, so that a run is
// not done in full only for its results to be lost, and the file names of
// the save use the same folder.

#include <string>

namespace plx {

// The folder part of `base` (either "/" or "\" separates; "\" is given back
// as "/"); "." when `base` is a bare name, which names a file of the current
// folder. Text only.
std::wstring OutputFolderOf(const std::wstring& base);

// Empty when new files can be made in `folder` (it exists, is a folder or a
// link to one, and the process may write and enter it); otherwise why not:
// "does not exist", "is not a folder", or "cannot be written (<system's
// reason>)". Asks the file system; creates nothing.
std::wstring WhyFolderCannotBeWritten(const std::wstring& folder);

}  // namespace plx
