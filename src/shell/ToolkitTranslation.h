#pragma once

namespace pagora::shell {

// Qt's own dialogs (the file chooser's labels) read their words through qsTr; this installs the
// client's Persian table for them, compiled into the resources. False when it is missing.
bool installToolkitTranslation();

} // namespace pagora::shell
