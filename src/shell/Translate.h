#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace pagora::shell {

// The translation table of the running language ("fa") and the number/amount/date texts that
// screens show, as the QML singleton "Translate". A missing key shows nothing.
class Translate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY tableChanged)

public:
    static Translate *instance();
    static Translate *create(QQmlEngine *, QJSEngine *);

    // Reads ":/assets/languages/<code>.json" (a retired code is mapped to its current one) and
    // prints "Load <code>". On a missing or broken table the old table stays and false is returned.
    bool load(const QString &languageCode);
    // Fills the table from JSON bytes (tests, and load() itself).
    bool loadFromJson(const QByteArray &json, const QString &languageCode);
    QString languageCode() const { return m_code; }

    // The entry for key: a text, or a list of texts for the few list keys; none when absent.
    std::optional<QVariant> trans(const QString &key) const;
    // The text for key, or "" (a list entry is joined with blanks).
    QString text(const QString &key) const;

    // QML: the text (or list) for key, "" when the table has no such key.
    Q_INVOKABLE QVariant translate(const QString &key) const;
    // Reader numbers: at most two decimals, cut; each digit from the table; "-" moved to the end.
    Q_INVOKABLE QString transNumber(const QVariant &number) const;

    // Formatting helpers for screens (Persian digits, thousands separators, time, dates).
    Q_INVOKABLE QString georgianNumber(const QVariant &text) const;
    Q_INVOKABLE QString replaceFarsiNumber(const QVariant &text) const;
    Q_INVOKABLE QString formatmoney(const QVariant &value) const;
    Q_INVOKABLE QString formatToman(const QVariant &value) const;
    Q_INVOKABLE QString formatAmount(const QVariant &value) const;
    Q_INVOKABLE QString gettime(const QDateTime &dateTime) const;
    Q_INVOKABLE QString toJalaliSlash(int year, int month, int day) const;
    Q_INVOKABLE QString gregorianToJalaliSlash(const QDateTime &dateTime) const;

signals:
    void tableChanged();

private:
    explicit Translate(QObject *parent = nullptr);

    QString m_code;
    QVariantMap m_sentences;
    QHash<QString, QString> m_digits;
};

} // namespace pagora::shell
