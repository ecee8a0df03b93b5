/*
 * Turns a book's five optional prices into the rows of a list model and answers the view's role
 * queries from them. setBook rebuilds the rows through optionsOf, while setSelection only changes
 * which place is marked and whether it is loading. Row numbers and place numbers differ as soon as
 * a form is left out, so the selection is compared with the place stored in the row, not with the
 * row's index.
 */
#include "features/bookspage/BuyOptionsModel.h"

#include "core/Formatting.h"
#include "core/PersianDigits.h"

#include <array>

namespace pagora::bookspage {

namespace {
struct Place
{
    const char *kind;
    const char *mark;
};
// Indexed by place, so the order must match the cases of titleOf and the prices array in
// optionsOf. Moving an entry here alone would pair one form's kind with another's title and price.
constexpr std::array<Place, 5> kPlaces{{{"rent_3", "3"}, {"rent_6", "6"}, {"rent_12", "12"}, {"ebook", "forever"}, {"print", "book"}}};
} // namespace

BuyOptionsModel::BuyOptionsModel(QObject *parent) : QAbstractListModel(parent) {}

QString BuyOptionsModel::titleOf(int option, bool hasFile)
{
    switch (option) {
    case 0: return QStringLiteral("کرایه 3 ماهه ایبوک");
    case 1: return QStringLiteral("کرایه 6 ماهه ایبوک");
    case 2: return QStringLiteral("کرایه 12 ماهه ایبوک");
    case 3: return QStringLiteral("خرید ایبوک");
    case 4: return QStringLiteral("خرید کتاب ") + (hasFile ? QStringLiteral("+ ایبوک رایگان") : QString()) + QLatin1Char(' ');
    }
    return {};
}

QString BuyOptionsModel::kindOf(int option)
{
    if (option < 0 || option >= int(kPlaces.size()))
        return {};
    return QString::fromLatin1(kPlaces[size_t(option)].kind);
}

QList<BuyOptionsModel::Option> BuyOptionsModel::optionsOf(const records::BooksPageModel &book)
{
    const std::array<std::optional<qint64>, 5> prices{book.rent3Price, book.rent6Price, book.rent12Price,
                                                      book.ebookPrice, book.printPrice};
    QList<Option> out;
    for (int i = 0; i < int(prices.size()); ++i) {
        // A price of -1 means "not offered in this form"; a form whose price the service left
        // out cannot be priced either.
        if (!prices[size_t(i)] || *prices[size_t(i)] == -1)
            continue;
        // With no 3 month price, -1 for 6 months and the other three priced, places 2, 3 and 4 end
        // up in rows 0, 1 and 2. A price of 0 keeps its row.
        out.append(Option{i, titleOf(i, book.hasFile), *prices[size_t(i)], kindOf(i),
                          QString::fromLatin1(kPlaces[size_t(i)].mark)});
    }
    return out;
}

int BuyOptionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_options.size());
}

QVariant BuyOptionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_options.size())
        return {};
    const Option &o = m_options.at(index.row());
    switch (role) {
    case OptionRole: return o.option;
    case TitleRole: return core::replaceFarsiNumber(o.title);
    case PriceRole: return core::formatToman(o.price);
    case KindRole: return o.kind;
    case MarkRole: return core::replaceFarsiNumber(o.mark);
    case SelectedRole: return o.option == m_selected;
    case LoadingRole: return o.option == m_selected && m_loading;
    }
    return {};
}

QHash<int, QByteArray> BuyOptionsModel::roleNames() const
{
    return {{OptionRole, "option"}, {TitleRole, "title"},       {PriceRole, "price"},  {KindRole, "kind"},
            {MarkRole, "mark"},     {SelectedRole, "selected"}, {LoadingRole, "loading"}};
}

void BuyOptionsModel::setBook(const records::BooksPageModel &book)
{
    beginResetModel();
    // The selection is not touched here: a place marked before the change is still marked in the
    // new rows if the new book offers it.
    m_options = optionsOf(book);
    endResetModel();
    emit countChanged();
}

void BuyOptionsModel::setSelection(int selected, bool loading)
{
    if (selected == m_selected && loading == m_loading)
        return;
    m_selected = selected;
    m_loading = loading;
    // The last index would be -1 on an empty list, so nothing is emitted then and the new state
    // shows once rows arrive. The whole range is reported because the mark may leave one row and
    // reach another.
    if (!m_options.isEmpty())
        emit dataChanged(index(0), index(int(m_options.size()) - 1), {SelectedRole, LoadingRole});
}

} // namespace pagora::bookspage
