// The settings dialog sgForm: the four slots' images with their positions, starts and dark
// modes, the companion program and the place. Made hidden at start, shown modeless from the tray.
#pragma once

#include <string>

#include "core/settings.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/open_dialog.h"

namespace tapesto {

// What the dialog works with; built by the composition root, or by a test.
struct SettingServices {
  SettingsStore& Settings;
  IDesktop& Desktop;
  IShell& Shell;
  IFiles& Files;
  IClock& Clock;  // the zone, for the place's note
  // Whether the Windows at hand keeps a light or dark mode (10 1607 and later): the
  // ダークモード boxes are greyed without it, with a note saying why.
  bool DarkModeAvailable = true;
};

// The slots' captions, 朝 昼 夕 夜.
extern const char* const kSlotNames[4];

// The position lists' items, in the order and with the names of Windows 10 and 11's own
// list: the item at index i is the position of the same number.
extern const char* const kPositionNames[6];

// ProgramDir + "help.chm".
std::string HelpFile(const SettingsStore& settings);

// Opens a file in the program that the desktop associates with it, owned by the desktop
// window. Nothing is reported, whatever the result.
void OpenDocument(IDesktop& desktop, IShell& shell, const std::string& path);

// Reads a JPEG for the file dialog's preview with our own decoder, at the scale for the
// preview's box; false for a file of another kind and for one that cannot be read or
// decoded. Never throws.
bool DecodeJpegPreview(IFiles& files, const std::string& path, PreviewSize box,
                       PreviewPicture& picture);

class TsgForm : public Form {
 public:
  TsgForm(Component* owner, SettingServices services);

  Label* Label1;
  Edit* E1asa;
  BitBtn* BitBtn1;
  Label* Label2;
  Edit* E2hiru;
  BitBtn* BitBtn2;
  Label* Label3;
  Edit* E3yuu;
  BitBtn* BitBtn3;
  Label* Label4;
  Edit* E4yoru;
  BitBtn* BitBtn4;
  Label* Label6;
  Label* Label7;
  Edit* E6exe;
  BitBtn* BitBtn6;
  Edit* E7exeopt;
  BitBtn* BitBtn7;
  BitBtn* BitBtn8;
  BitBtn* BitBtn9;
  BitBtn* BitBtn0;
  OpenPictureDialog* OD1;
  Bevel* Bevel1;
  // The slots' starts: a clock time typed, or a sun event from the list, with an offset.
  Label* Label8;  // over the image paths
  Label* Label9;  // over the starts
  // Where each slot's picture lies on the screen.
  Label* Label13;  // over the positions
  ComboBox* PS1asa;
  ComboBox* PS2hiru;
  ComboBox* PS3yuu;
  ComboBox* PS4yoru;
  ComboBox* ST1asa;
  ComboBox* ST2hiru;
  ComboBox* ST3yuu;
  ComboBox* ST4yoru;
  // Windows goes dark for the slot (10 1607 and later).
  CheckBox* DK1asa;
  CheckBox* DK2hiru;
  CheckBox* DK3yuu;
  CheckBox* DK4yoru;
  Label* Label15;  // why the boxes are greyed, on a Windows without a dark mode; else empty
  // The place for the sun: a prefectural seat from the list, or degrees typed.
  Bevel* Bevel2;
  Label* Label10;
  ComboBox* CBPlace;
  Label* Label11;
  Edit* E8lat;
  Label* Label12;
  Edit* E9lon;
  // What the user should know about the place: a value of the file that cannot be read,
  // or sun starts at Tokyo's place by default in another time zone.
  Label* Label14;

  void BitBtn1Click(Component* sender);
  void BitBtn2Click(Component* sender);
  void BitBtn3Click(Component* sender);
  void BitBtn4Click(Component* sender);
  void BitBtn6Click(Component* sender);
  void BitBtn7Click(Component* sender);
  void FormShow(Component* sender);
  void BitBtn8Click(Component* sender);
  void BitBtn9Click(Component* sender);
  void BitBtn0Click(Component* sender);
  void CBPlaceChange(Component* sender);

  // After OK has saved the settings and hidden the dialog.
  NotifyEvent OnSettingsSaved;

 private:
  Label* MakeLabel(const char* name, const char* caption, int left, int top, int width);
  Edit* MakeEdit(const char* name, int left, int top, int width, int tabOrder);
  BitBtn* MakeButton(const char* name, const char* caption, const Glyph& glyph, int left, int top,
                     int width, int height, int tabOrder, void (TsgForm::*handler)(Component*));
  ComboBox* MakePositionList(const char* name, int top, int tabOrder);
  ComboBox* MakeStartBox(const char* name, int top, int tabOrder);
  CheckBox* MakeDarkBox(const char* name, int top, int tabOrder);
  // Runs OD1 on an edit box's file with the filter given; the box changes only on confirm.
  void Browse(Edit* edit, int filterIndex);
  // What the start boxes and the place say, checked: an error names the box's slot and
  // text and leaves the focus in that box. A box still showing what FormShow put there
  // is left out, so that the file keeps what it holds.
  void ReadStartsAndPlace(EditedSettings& edited);
  // Whether a slot starts at a sun event while the place is Tokyo's by default and the
  // zone is not Japan's.
  bool SunAtTokyoByDefault(const EditedSettings& edited);

  SettingServices services_;
  std::string shownStarts_[4];
  std::string shownLatitude_, shownLongitude_;
  bool placeNamed_ = false;   // the file names a place
  bool placeChosen_ = false;  // a seat picked from the list, Tokyo's too
  bool zoneNoted_ = false;    // the note on the zone shows
};

}  // namespace tapesto
