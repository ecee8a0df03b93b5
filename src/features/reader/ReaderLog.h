/*
 * Declares the reader's logging category for sources that write to it.
 */
#pragma once

#include <QLoggingCategory>

namespace pagora::reader {
Q_DECLARE_LOGGING_CATEGORY(lcReader)
}
