/*
 * Turns raw program arguments into text and checks them before the viewer opens. CheckCommandLine
 * stops at the first problem and returns a message to show; only a result that passes every check
 * has start set.
 */
#include "plx_vis/ViewerCommandLine.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <wx/cmdline.h>

namespace {

// There is no entry for positional words, so the parser reports a stray one as an error. The
// wxCMD_LINE_NONE row ends the table.
const wxCmdLineEntryDesc kCommandLine[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "Show help message", wxCMD_LINE_VAL_NONE,
     wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_OPTION, "f", "file", "Path to GeoTIFF file to open", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, "c", "cparam", "Custom parameter", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0}};

// The error_code overload does not throw on a missing or unreadable path; it yields false, as a
// directory does.
bool IsRegularFile(const wxString& path) {
  const wxScopedCharBuffer utf8 = path.utf8_str();
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::u8path(utf8.data()), ec);
}

// Leaves start false and the file and custom fields empty, even if -f was already read.
CommandLineCheck Refuse(const wxString& message, const wxString& caption, long icon) {
  CommandLineCheck r;
  r.message = message;
  r.caption = caption;
  r.style = wxOK | icon;
  return r;
}

}  // namespace

wxString ArgumentText(const char* arg) {
  // Handled first because an empty result below means that a conversion failed.
  if (arg == nullptr || *arg == '\0') return wxString();
  const wxString utf8 = wxString::FromUTF8(arg);
  if (!utf8.empty()) return utf8;
  const wxString local(arg, wxConvLocal);
  if (!local.empty()) return local;
  // Latin-1 maps every byte to one character, so this last step cannot fail: a lone byte 0xE9
  // becomes "é".
  return wxString(arg, wxConvISO8859_1);
}

bool IsValidCustomParameter(const wxString& value) {
  // Checked first so that every index below exists. "12345-67891" passes, while "12340-67891"
  // fails on its zero.
  if (value.length() != 11) return false;
  for (size_t i = 0; i < 11; ++i) {
    const wxUniChar ch = value[i];
    if (i == 5) {
      if (ch != '-') return false;
    } else if (ch < '1' || ch > '9') {
      return false;
    }
  }
  return true;
}

CommandLineCheck CheckCommandLine(const wxArrayString& args) {
  // The argv pointers refer to the buffers of these strings, so the vector must outlive the parser
  // and not change once they are taken.
  std::vector<wxString> owned(args.begin(), args.end());
  if (owned.empty()) owned.push_back(wxT("plx_vis"));
  std::vector<wxChar*> argv;
  for (wxString& a : owned) argv.push_back(const_cast<wxChar*>(a.wx_str()));
  argv.push_back(nullptr);

  wxCmdLineParser parser(kCommandLine, static_cast<int>(owned.size()), argv.data());
  parser.SetSwitchChars(wxT("-"));
  // Parse gives -1 when help was asked for, 0 on success and a positive number on a syntax error.
  const int parsed = parser.Parse(true);
  if (parsed == -1)
    return Refuse(parser.GetUsageString(), wxT("Usage"), wxICON_INFORMATION);
  if (parsed != 0)
    return Refuse(wxT("Invalid command line options. Use -h for help."), wxT("Error"),
                  wxICON_ERROR);

  CommandLineCheck r;
  if (parser.Found(wxT("f"), &r.file) && !IsRegularFile(r.file))
    return Refuse(wxT("File not found: ") + r.file, wxT("Error"), wxICON_ERROR);
  wxString custom;
  if (parser.Found(wxT("c"), &custom)) {
    if (!IsValidCustomParameter(custom))
      return Refuse(wxT("Invalid -c parameter. Expected format: ddddd-ddddd (digits 1-9)."),
                    wxT("Error"), wxICON_ERROR);
    r.custom = custom;
  }
  r.start = true;
  return r;
}
