/*
 * Defines the category under which the request layer's diagnostics can be filtered.
 */
#include "net/NetLogging.h"

Q_LOGGING_CATEGORY(lcNet, "pagora.net")
