#pragma once

#include <QStringList>
#include <string_view>

#include "merge/Dialogs.h"

namespace tavlon::ui {

// The toolkit's name filters for a filter text of "description|pattern" pairs:
// "SYLK (*.slk)|*.slk" gives "SYLK (*.slk)"; a description that does not end in its
// pattern gets it added in brackets; ";" between patterns becomes a blank. A trailing
// description without a pattern is dropped.
QStringList NameFilters(std::string_view filter);

// Shows the save dialog modally with `settings`: the title, the name offered (its folder
// opened), the default extension, the filters and the one selected. Overwriting is not
// questioned and neither folder nor file has to exist. Returns true when the user confirms
// a name, which is then in settings.FileName as a full path; false when the user cancels.
bool ShowSaveDialog(merge::SaveDialogSettings& settings);

}  // namespace tavlon::ui
