// tz455 settings dialog: the driver's document sheet under Wine on the user's display.
#pragma once

namespace tz455 {

// Arguments after "dialog"; the exit status.
int SettingsDialog(int argc, char** argv);

} // namespace tz455
