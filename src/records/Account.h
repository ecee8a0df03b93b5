#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pagora::records {

// The buyer of a payment, as the order list sends it. Checked and kept; no screen shows it.
class Account
{
public:
    std::optional<QString> title;
    std::optional<QString> phone;

    static std::optional<Account> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const { return m_json; }

    friend bool operator==(const Account &a, const Account &b) { return a.m_json == b.m_json; }

private:
    QJsonObject m_json;
};

} // namespace pagora::records
