#pragma once

#include <QLoggingCategory>

// Diagnostics of the settings and secret stores. Never given a value: keys and paths only.
Q_DECLARE_LOGGING_CATEGORY(lcPgSettings)
