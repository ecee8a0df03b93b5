#pragma once

#include <QLoggingCategory>

// Diagnostics of the request layer. Console progress lines the product prints verbatim go through
// Console.h instead, so they stay plain text.
Q_DECLARE_LOGGING_CATEGORY(lcNet)
