#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pagora::splash {

// The four introduction pages: which one shows, and how they end.
class IntroController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the \"/Intro\" route")
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(bool isLastPage READ isLastPage NOTIFY currentPageChanged)

public:
    static constexpr int kPageCount = 4;

    explicit IntroController(QObject *parent = nullptr);

    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    int pageCount() const { return kPageCount; }
    bool isLastPage() const { return m_currentPage == kPageCount - 1; }

    // The forward arrow.
    Q_INVOKABLE void next();
    // "Skip" and "ورود" alike: the introduction is never shown again; on to "/Home".
    Q_INVOKABLE void setFirstTime();

signals:
    void currentPageChanged();

private:
    int m_currentPage = 0;
};

} // namespace pagora::splash
