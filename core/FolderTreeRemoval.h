#pragma once
// Removing everything under a folder the program proved its own (a killed
// run's private temporary folder), through the open folder rather than by
// path: a link is removed, never followed; a folder of another file system
// mounted inside is never entered; and nothing outside the folder can be
// reached, however its entries are renamed or swapped meanwhile.

#include <string>
#include <vector>

namespace plx_io {

// An entry that could not be removed, with the system's reason.
struct KeptEntry {
  std::string name;    // the entry of the folder removal began in
  std::string reason;  // the system's text for the error
};

// Removes every entry of the open folder `fd` (not the folder itself) but the
// one named `spare` (none when empty), folders with what they hold, each
// through a descriptor of its own. `removed` gets the names of the folder's
// entries that went, `kept` those that stayed and why (a folder that could
// not be listed or opened, a folder of another device, a removal the system
// refused). What cannot be removed stays and removal goes on with the next
// entry; nothing outside the folder is touched. True when every entry went.
bool RemoveEntriesAt(int fd, const std::string& spare, std::vector<std::string>& removed,
                     std::vector<KeptEntry>& kept);

}  // namespace plx_io
