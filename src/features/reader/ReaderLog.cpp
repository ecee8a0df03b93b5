/*
 * Defines the logging category that the reader's messages go through.
 */
#include "features/reader/ReaderLog.h"

namespace pagora::reader {
Q_LOGGING_CATEGORY(lcReader, "pagora.reader")
}
