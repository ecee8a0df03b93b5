#pragma once

#include <QLoggingCategory>

// Log category of the shared look: fonts, cover cache.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
