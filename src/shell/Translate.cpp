/*
 * Holds the key-to-text table of one language and answers lookups from it. load finds the JSON
 * resource and loadFromJson replaces the table, its text-only copy and the code together, then
 * announces the change. text and translate both build on trans and differ in how they present
 * lists. The number, amount and date methods pass their values on to core; of these only
 * transNumber uses the loaded table.
 */
#include "shell/Translate.h"

#include "core/Formatting.h"
#include "core/PersianDigits.h"
#include "core/PgJalali.h"

#include <QFile>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTextStream>

Q_LOGGING_CATEGORY(lcTranslate, "pagora.shell.translate")

namespace pagora::shell {

namespace {

// Maps a retired language code to the one in use, so "iw" gives "he"; a code not listed here, such
// as "fa", comes back unchanged.
QString currentCode(const QString &code)
{
    static const QHash<QString, QString> retired{{QStringLiteral("iw"), QStringLiteral("he")},
                                                 {QStringLiteral("in"), QStringLiteral("id")},
                                                 {QStringLiteral("ji"), QStringLiteral("yi")},
                                                 {QStringLiteral("jw"), QStringLiteral("jv")},
                                                 {QStringLiteral("mo"), QStringLiteral("ro")}};
    return retired.value(code, code);
}

void printLine(const QString &line)
{
    // Qt::endl also flushes, so the line is out before loading goes on.
    QTextStream(stdout) << line << Qt::endl;
}

} // namespace

Translate::Translate(QObject *parent)
    : QObject(parent)
{
}

Translate *Translate::instance()
{
    static Translate *translate = new Translate;
    return translate;
}

Translate *Translate::create(QQmlEngine *, QJSEngine *)
{
    Translate *t = instance();
    QJSEngine::setObjectOwnership(t, QJSEngine::CppOwnership);
    return t;
}

bool Translate::load(const QString &languageCode)
{
    const QString code = currentCode(languageCode);
    printLine(QStringLiteral("Load ") + code);
    QFile file(QStringLiteral(":/assets/languages/%1.json").arg(code));
    // A table compiled into the resources: reading it is a memory copy, not disk I/O.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTranslate) << "no translation table for" << code;
        return false;
    }
    // The mapped code is passed on, so after loading "iw" languageCode() reports "he".
    return loadFromJson(file.readAll(), code);
}

bool Translate::loadFromJson(const QByteArray &json, const QString &languageCode)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Both checks come before the first member is touched, which is what keeps the old table whole
    // on failure. Valid JSON with an array at the top is refused too.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcTranslate) << "translation table" << languageCode << "is not a JSON object";
        return false;
    }
    m_sentences = doc.object().toVariantMap();
    m_code = languageCode;
    // Rebuilt from scratch so that no text of the previous language survives. List entries are
    // left out, because the hash that transNumber passes on holds plain strings only.
    m_digits.clear();
    for (auto it = m_sentences.cbegin(); it != m_sentences.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            m_digits.insert(it.key(), it.value().toString());
    }
    // Emitted last, so a listener that reads back at once finds the code and both tables already
    // matching.
    emit tableChanged();
    return true;
}

std::optional<QVariant> Translate::trans(const QString &key) const
{
    auto it = m_sentences.constFind(key);
    // A key whose JSON value is null counts as absent, while an empty text is a real entry and is
    // returned.
    if (it == m_sentences.constEnd() || it.value().isNull())
        return std::nullopt;
    return it.value();
}

QString Translate::text(const QString &key) const
{
    const std::optional<QVariant> value = trans(key);
    if (!value)
        return {};
    if (value->typeId() == QMetaType::QVariantList)
        return value->toStringList().join(QLatin1Char(' '));
    return value->toString();
}

QVariant Translate::translate(const QString &key) const
{
    // The fallback is an empty string, not an invalid QVariant, which QML would see as undefined.
    return trans(key).value_or(QVariant(QString()));
}

QString Translate::transNumber(const QVariant &number) const
{
    return core::transNumber(number.toString(), m_digits);
}

QString Translate::georgianNumber(const QVariant &text) const
{
    return core::georgianNumeric(text);
}

QString Translate::replaceFarsiNumber(const QVariant &text) const
{
    return core::PersianNumeric(text);
}

QString Translate::formatmoney(const QVariant &value) const
{
    return core::formatMoney(value);
}

QString Translate::formatToman(const QVariant &value) const
{
    return core::formatToman(value);
}

QString Translate::formatAmount(const QVariant &value) const
{
    return core::formatAmount(value.toString());
}

QString Translate::gettime(const QDateTime &dateTime) const
{
    return core::PgJalali::gettime(dateTime);
}

QString Translate::toJalaliSlash(int year, int month, int day) const
{
    // The three numbers are taken as a Jalali date already; gregorianToJalaliSlash is the one that
    // takes a Gregorian date.
    return core::PgJalali::toJalaliSlash(core::JalaliDate{year, month, day});
}

QString Translate::gregorianToJalaliSlash(const QDateTime &dateTime) const
{
    return core::PgJalali::gregorianToJalaliSlash(dateTime.date());
}

} // namespace pagora::shell
