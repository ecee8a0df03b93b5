#pragma once

#include <QLoggingCategory>

// The record store's log category ("pagora.store"). Keys and collection names may be logged;
// record contents never are.
Q_DECLARE_LOGGING_CATEGORY(lcPgStore)
