/*
 * Gives the header's declared record store log category its single definition.
 */
#include "storage/StoreLogging.h"

Q_LOGGING_CATEGORY(lcPgStore, "pagora.store")
