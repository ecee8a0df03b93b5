/*
 * Runs a lookup for the typed text and publishes the answer as list rows with a name and a value
 * role. suggest() and clear() both advance m_question, and an answer reaches the rows only while
 * its own number is still the current one. A failed lookup counts as an empty list, so it removes
 * the earlier suggestions.
 */
#include "features/profile/AutoCompleteProvider.h"

#include "core/LastingContext.h"
#include "features/profile/LookupRepositoryImp.h"

#include <QPointer>

namespace pagora::profile {

AutoCompleteProvider::AutoCompleteProvider(LookupApiType type, std::shared_ptr<LookupRepositoryImp> repository,
                                           QObject *parent)
    : QAbstractListModel(parent)
    , m_type(type)
    , m_repository(repository ? std::move(repository) : std::make_shared<LookupRepositoryImp>())
{
}

AutoCompleteProvider::~AutoCompleteProvider() = default;

QFuture<QList<NameAndValue>> AutoCompleteProvider::suggest(const QString &text)
{
    // Typing "a" and then "ab" gives questions 1 and 2; if the answer to 1 comes last, 1 != 2 and
    // it changes neither the rows nor the loading flag.
    const int question = ++m_question;
    setLoading(true);
    QPointer<AutoCompleteProvider> self(this);
    // The application outlives the request; the picker may not.
    return m_repository->lookup(m_type, text.trimmed())
        .then(core::lastingContext(), [self, question](const net::Result<QList<NameAndValue>> &result) {
            const QList<NameAndValue> rows = result.isOk() ? result.value() : QList<NameAndValue>();
            if (self && question == self->m_question) {
                self->setRows(rows);
                self->setLoading(false);
            }
            // The future's caller gets these rows even when the model dropped them or no longer
            // exists.
            return rows;
        });
}

void AutoCompleteProvider::clear()
{
    // Advancing the number makes an answer still on its way stale, so it cannot refill the emptied
    // list.
    ++m_question;
    setRows({});
    setLoading(false);
}

void AutoCompleteProvider::setRows(const QList<NameAndValue> &rows)
{
    const int before = count();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (before != count())
        emit countChanged();
}

void AutoCompleteProvider::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

int AutoCompleteProvider::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant AutoCompleteProvider::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const NameAndValue &row = m_rows.at(index.row());
    if (role == NameRole)
        return row.name;
    if (role == ValueRole)
        return row.value;
    return {};
}

QHash<int, QByteArray> AutoCompleteProvider::roleNames() const
{
    return {{NameRole, "name"}, {ValueRole, "value"}};
}

} // namespace pagora::profile
