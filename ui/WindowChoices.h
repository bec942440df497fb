#pragma once

// The choices of the file panel that the window remembers from one start to the next: the
// output format and whether columns are matched by header. They are kept in the user's
// settings file, an INI file that QSettings places for the user scope (on Linux
// $XDG_CONFIG_HOME/tavlon/tavlon.ini, else ~/.config/tavlon/tavlon.ini; tests point
// QSettings::setPath elsewhere).
namespace tavlon::ui {

struct WindowChoices {
  int formatIndex = 0;  // an index of kOutputFormats offered as a radio item
  bool matchHeaders = false;
};

// The choices last saved; the defaults for any that was never saved, or that holds what
// no longer fits (a format index that is no radio item, a value of another kind).
WindowChoices LoadWindowChoices();

// Keeps `choices` for the next start. A settings file that cannot be written loses them
// silently: they are a convenience, and the run does not depend on them.
void SaveWindowChoices(const WindowChoices& choices);

}  // namespace tavlon::ui
