/*
 * Defines the pagora.ui log category that the font and cover code writes to.
 */
#include "ui/cpp/UiLog.h"

Q_LOGGING_CATEGORY(lcUi, "pagora.ui")
