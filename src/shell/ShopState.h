#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pagora::shell {

// What the purchase screens share with the rest of the client without knowing it: the basket
// counter the profile tab shows, and the requests a settled purchase sends to the library and
// the floating store search. As the QML singleton "ShopState".
class ShopState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int basketCount READ basketCount WRITE setBasketCount NOTIFY basketCountChanged)

public:
    static ShopState *instance();
    static ShopState *create(QQmlEngine *, QJSEngine *);

    int basketCount() const { return m_basketCount; }
    void setBasketCount(int count);

signals:
    void basketCountChanged();
    // A purchase was settled: the library should fetch the user's books again.
    void libraryReloadRequested();
    // The floating store search should close (leaving the payment status screen for the library).
    void storeSearchCloseRequested();
    // Back from a payment that did not go through: the basket screen reads the service's basket
    // again (the service puts the lines back into it).
    void basketReloadRequested();

private:
    explicit ShopState(QObject *parent = nullptr);

    int m_basketCount = 0;
};

} // namespace pagora::shell
