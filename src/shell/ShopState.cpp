/*
 * Keeps the basket counter in one object that instance() makes on first use and that C++ and QML
 * share.
 */
#include "shell/ShopState.h"

#include <QJSEngine>

namespace pagora::shell {

ShopState::ShopState(QObject *parent)
    : QObject(parent)
{
}

ShopState *ShopState::instance()
{
    static ShopState *state = new ShopState;
    return state;
}

ShopState *ShopState::create(QQmlEngine *, QJSEngine *)
{
    ShopState *state = instance();
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

void ShopState::setBasketCount(int count)
{
    // Negative counts become 0, so -2 on an empty basket emits no change.
    count = qMax(0, count);
    if (m_basketCount == count)
        return;
    m_basketCount = count;
    emit basketCountChanged();
}

} // namespace pagora::shell
