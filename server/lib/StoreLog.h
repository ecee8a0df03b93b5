/*
 * Declares lcStore so that several sources can log to it.
 */
#pragma once

#include <QLoggingCategory>

namespace pagora::store {
Q_DECLARE_LOGGING_CATEGORY(lcStore)
} // namespace pagora::store
