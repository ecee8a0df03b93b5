/*
 * Holds at most one reference id, under one settings key: begin() writes it, current() reads it,
 * and take() reads it and then removes it.
 */
#include "shell/PaymentUnderWay.h"

#include "storage/SettingsStore.h"

namespace pagora::shell {

void PaymentUnderWay::begin(const QString &refId)
{
    if (!refId.isEmpty())
        storage::SettingsStore::instance()->setValue(kSettingsKey, refId);
}

QString PaymentUnderWay::current()
{
    const QVariant value = storage::SettingsStore::instance()->value(kSettingsKey);
    // A stored value of any other type counts as no payment.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString PaymentUnderWay::take()
{
    const QString refId = current();
    if (storage::SettingsStore::instance()->contains(kSettingsKey))
        storage::SettingsStore::instance()->remove(kSettingsKey);
    return refId;
}

} // namespace pagora::shell
