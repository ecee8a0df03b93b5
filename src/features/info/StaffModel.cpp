/*
 * Supplies the staff list and shows it to QML as a flat list model. members() builds the fixed
 * entries without touching any model; setMembers() puts a list into this one, and until then it
 * has no rows. Views then read each row through data(), using the names from roleNames().
 */
#include "features/info/StaffModel.h"

namespace pagora::info {

StaffModel::StaffModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

QList<StaffModel::Member> StaffModel::members(const QString &photosBase)
{
    // An empty base gives an empty photo address instead of "/3.png"; with the base "photos",
    // entry 3 gets "photos/3.png". The portrait comes from the program's own resources and does
    // not depend on the base.
    const auto photo = [&photosBase](int n) {
        return photosBase.isEmpty() ? QString() : QStringLiteral("%1/%2.png").arg(photosBase).arg(n);
    };
    const auto portrait = [](int n) { return QStringLiteral("qrc:/assets/images/staff/%1.svg").arg(n); };
    return {
        {photo(1), QStringLiteral("نرگس احمدی"), QStringLiteral("مدیر عامل"), QStringLiteral("Chief Executive"), portrait(1)},
        {photo(2), QStringLiteral("بهرام کیانی"), QStringLiteral("مدیر فنی"), QStringLiteral("Technical Director"), portrait(2)},
        {photo(3), QStringLiteral("لیلا صدری"), QStringLiteral("سردبیر محتوا"), QStringLiteral("Content Editor"), portrait(3)},
        {photo(4), QStringLiteral("امید فرهادی"), QStringLiteral("برنامه نویس ارشد"), QStringLiteral("Senior Developer"), portrait(4)},
        {photo(5), QStringLiteral("مهسا رنجبر"), QStringLiteral("طراح تجربه کاربری"), QStringLiteral("UX Designer"), portrait(5)},
        {photo(6), QStringLiteral("کاوه یزدانی"), QStringLiteral("مسئول ارتباط با ناشران"), QStringLiteral("Publisher Relations"), portrait(6)},
        {photo(7), QStringLiteral("شیرین مقدم"), QStringLiteral("پشتیبانی کاربران"), QStringLiteral("User Support"), portrait(7)},
        {photo(8), QStringLiteral("آرش نوروزی"), QStringLiteral("مدیر بازاریابی"), QStringLiteral("Marketing Manager"), portrait(8)},
        {photo(9), QStringLiteral("پریا حسینی"), QStringLiteral("ویراستار فنی"), QStringLiteral("Technical Editor"), portrait(9)},
        {photo(10), QStringLiteral("رضا قاسمی"), QStringLiteral("مدیر مالی"), QStringLiteral("Finance Manager"), portrait(10)},
    };
}

void StaffModel::setMembers(const QList<Member> &members)
{
    // The whole list is replaced, so views are told to drop their rows and indexes; the assignment
    // has to stay between the two calls.
    beginResetModel();
    m_members = members;
    endResetModel();
}

int StaffModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : int(m_members.size());
}

QVariant StaffModel::data(const QModelIndex &index, int role) const
{
    // An index kept from a longer list may point past the end, and at() must not be called with
    // such a row.
    if (!index.isValid() || index.row() >= m_members.size())
        return {};
    const Member &member = m_members.at(index.row());
    switch (role) {
    case ImgRole: return member.img;
    case NameRole: return member.name;
    case RollRole: return member.roll;
    case EnRollRole: return member.enRoll;
    case PortraitRole: return member.portrait;
    }
    return {};
}

QHash<int, QByteArray> StaffModel::roleNames() const
{
    return {{ImgRole, "img"}, {NameRole, "name"}, {RollRole, "roll"}, {EnRollRole, "enRoll"}, {PortraitRole, "portrait"}};
}

} // namespace pagora::info
