/*
 * Defines the logging category lcStore under the name "pagora.store".
 */
#include "lib/StoreLog.h"

namespace pagora::store {
Q_LOGGING_CATEGORY(lcStore, "pagora.store")
} // namespace pagora::store
