/*
 * Shows one message at a time, with a counter as the lock: -1 lets show in, 0 or more turns it
 * away. The counter lives in AccountController when one is registered, else in the model. show
 * raises it, publishes the text and leaves a Timers callback to lower it and hide the message.
 */
#include "shell/ToastModel.h"

#include "shell/AccountController.h"
#include "shell/ServiceRegistry.h"
#include "shell/Timers.h"

#include <QJSEngine>

namespace pagora::shell {

ToastModel::ToastModel(QObject *parent)
    : QObject(parent)
{
}

ToastModel *ToastModel::instance()
{
    static ToastModel *model = new ToastModel;
    return model;
}

ToastModel *ToastModel::create(QQmlEngine *, QJSEngine *)
{
    ToastModel *model = instance();
    // Without this the QML engine could delete the object that C++ callers share through
    // instance().
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

int ToastModel::guard() const
{
    if (auto *account = ServiceRegistry::instance()->find<AccountController>())
        return account->toastCount();
    return m_fallbackGuard;
}

void ToastModel::setGuard(int value)
{
    if (auto *account = ServiceRegistry::instance()->find<AccountController>())
        account->setToastCount(value);
    else
        m_fallbackGuard = value;
}

bool ToastModel::show(const QString &text, const QColor &backgroundColor)
{
    const int count = guard();
    if (count >= 0)
        return false;
    // From -1 this gives 0; the decrement in the callback brings back -1.
    setGuard(count + 1);
    m_text = text;
    m_background = backgroundColor;
    m_visible = true;
    emit changed();
    Timers::instance()->singleShot(kDurationMs, this, [this] {
        setGuard(guard() - 1);
        m_visible = false;
        emit changed();
    });
    return true;
}

} // namespace pagora::shell
