/*
 * Gives the header's declared settings log category its single definition.
 */
#include "storage/SettingsLogging.h"

Q_LOGGING_CATEGORY(lcPgSettings, "pagora.settings")
