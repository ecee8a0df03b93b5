#pragma once

#include "features/profile/LookupApiType.h"
#include "features/profile/NameAndValue.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pagora::profile {

class LookupRepositoryImp;

// The suggestions of one type-ahead picker of the profile editor: getSuggestions(text) asks the
// picker's lookup for the typed text; the rows are its entries (name, value), none on failure.
// An answer that arrives after a newer question is dropped.
class AutoCompleteProvider : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by EditProfileControlles")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, ValueRole };

    AutoCompleteProvider(LookupApiType type, std::shared_ptr<LookupRepositoryImp> repository, QObject *parent = nullptr);
    ~AutoCompleteProvider() override;

    Q_INVOKABLE void getSuggestions(const QString &text) { suggest(text); }
    // Finishes with the rows once the answer for `text` is in.
    QFuture<QList<NameAndValue>> suggest(const QString &text);
    Q_INVOKABLE void clear();

    bool loading() const { return m_loading; }
    int count() const { return int(m_rows.size()); }
    const QList<NameAndValue> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void loadingChanged();
    void countChanged();

private:
    void setRows(const QList<NameAndValue> &rows);
    void setLoading(bool loading);

    LookupApiType m_type;
    std::shared_ptr<LookupRepositoryImp> m_repository;
    QList<NameAndValue> m_rows;
    bool m_loading = false;
    int m_question = 0;
};

} // namespace pagora::profile
